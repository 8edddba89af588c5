// Reading UTF-8 one codepoint at a time, without allocating. Malformed
// bytes (stray continuation bytes, overlong forms, surrogates, truncated
// sequences) each read as U+FFFD, so broken text still lays out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tinto {

class Utf8Reader {
 public:
  static constexpr char32_t kEnd = 0xffffffffu;
  static constexpr char32_t kReplacement = 0xfffd;
  static constexpr size_t kNoPosition = size_t(-1);

  explicit Utf8Reader(std::string_view text) : text_(text) {}

  // Byte offset of the next codepoint.
  size_t position() const { return pos_; }
  void Seek(size_t position) { pos_ = position < text_.size() ? position : text_.size(); }

  // The next codepoint, or kEnd after the last one.
  char32_t Next() {
    if (pos_ >= text_.size()) return kEnd;
    const auto b0 = uint8_t(text_[pos_]);
    if (b0 < 0x80) {
      ++pos_;
      return b0;
    }
    int extra;
    char32_t cp;
    char32_t minimum;
    if ((b0 & 0xe0) == 0xc0) { extra = 1; cp = b0 & 0x1f; minimum = 0x80; }
    else if ((b0 & 0xf0) == 0xe0) { extra = 2; cp = b0 & 0x0f; minimum = 0x800; }
    else if ((b0 & 0xf8) == 0xf0) { extra = 3; cp = b0 & 0x07; minimum = 0x10000; }
    else {
      ++pos_;
      return kReplacement;
    }
    size_t p = pos_ + 1;
    for (int i = 0; i < extra; ++i, ++p) {
      if (p >= text_.size() || (uint8_t(text_[p]) & 0xc0) != 0x80) {
        pos_ = p;  // resume at the byte that broke the sequence
        return kReplacement;
      }
      cp = (cp << 6) | (uint8_t(text_[p]) & 0x3f);
    }
    pos_ = p;
    if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return kReplacement;
    return cp;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace tinto
