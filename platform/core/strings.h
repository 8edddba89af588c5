// Small text helpers shared by every reader of text files (picture files,
// the catalog, the desktop's folder settings, the content tools).
#pragma once

#include <string_view>

namespace tinto {

// The white space of the C locale: space, tab, line feed, carriage return,
// vertical tab and form feed. Files from any editor trim alike whatever the
// locale of the machine.
constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// s without the white space at either end; a view into s.
constexpr std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace tinto
