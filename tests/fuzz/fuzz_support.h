// What every fuzz target shares: quiet logs (a warning per refused input
// would cost more than the input), the input as text, and a check that ends
// the run the way libFuzzer records as a crash, with the reason printed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace tinto::fuzz {

inline void QuietLogs() {
  Log::SetSink([](Log::Level, std::string_view) {});
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of the code under test: abort, so the input is kept.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace tinto::fuzz
