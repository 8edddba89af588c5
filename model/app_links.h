// The addresses the game opens or shares: the app's page in the store (the
// review prompt's "I like it!" and the recommendation text both use it).
// Kept in one place so a release changes one line.
#pragma once

namespace tinto::AppLinks {

inline constexpr const char* kStorePage = "https://tinto.example/app";

}  // namespace tinto::AppLinks
