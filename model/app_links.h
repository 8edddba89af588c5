// The addresses the game opens or shares: the app's page in the store (the
// review prompt's "I like it!" and the recommendation text both use it).
// On the desktop that is the game's page in the software center (GNOME
// Software, Discover), found by the id of its metainfo. Kept in one place so
// a release changes one line.
#pragma once

namespace tinto::AppLinks {

inline constexpr const char* kStorePage = "appstream://io.github.tinto.Tinto";

}  // namespace tinto::AppLinks
