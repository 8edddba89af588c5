// Floating-point numbers to text and back in the "C" locale's form, the way
// std::to_chars and std::from_chars do it: the shortest digits that read back
// as the same value, written plainly or with an exponent, whichever is
// shorter (plainly on a tie). Used by the web build's <charconv>, whose
// standard library declares these and has no body for them; kept free of
// <charconv> so the desktop tests can check it against the real thing.
#pragma once

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace tinto {

enum class FloatFormat { General, Fixed, Scientific };

struct FloatChars {
  char* ptr;
  bool ok;  // false: the text does not fit; ptr is then last
};

struct FloatParse {
  enum Status { Ok, Invalid, OutOfRange };
  const char* ptr;
  Status status;
};

namespace float_chars_detail {

inline FloatChars Put(char* first, char* last, const char* text, size_t size) {
  if (size_t(last - first) < size) return {last, false};
  std::memcpy(first, text, size);
  return {first + size, true};
}

// Whether text (NUL-terminated) reads back as value in T.
template <class T>
bool ReadsBack(const char* text, T value) {
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(text, nullptr) == value;
  } else {
    return std::strtod(text, nullptr) == value;
  }
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
inline bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word != '\0'; ++word, ++p) {
    if (p == last || Lower(*p) != *word) return false;
  }
  return true;
}

}  // namespace float_chars_detail

// The shortest round-trip text of value.
template <class T>
FloatChars FloatToChars(char* first, char* last, T value) {
  using namespace float_chars_detail;
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return negative ? Put(first, last, "-nan", 4) : Put(first, last, "nan", 3);
  if (std::isinf(value)) return negative ? Put(first, last, "-inf", 4) : Put(first, last, "inf", 3);
  if (value == T(0)) return negative ? Put(first, last, "-0", 2) : Put(first, last, "0", 1);

  // The fewest significant digits that read back, from the "%.Ne" form.
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  char scientific[64];
  int digits = 1;
  for (; digits <= kMaxDigits; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
    if (ReadsBack(scientific, value)) break;
  }
  if (digits > kMaxDigits) digits = kMaxDigits;
  // Split "-d.ddde+XX" into its digits and its exponent.
  const char* p = scientific + (negative ? 1 : 0);
  char mantissa[32];
  int count = 0;
  for (; *p != 'e'; ++p) {
    if (IsDigit(*p)) mantissa[count++] = *p;
  }
  const int exponent = std::atoi(p + 1);
  while (count > 1 && mantissa[count - 1] == '0') --count;

  std::string out;
  if (negative) out += '-';
  // Lengths of the two forms, without the sign.
  const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
  const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
  int fixedLength;
  if (exponent >= 0) {
    fixedLength = count <= exponent + 1 ? exponent + 1 : count + 1;
  } else {
    fixedLength = 2 + (-exponent - 1) + count;
  }
  if (fixedLength <= scientificLength) {
    if (exponent >= 0 && count <= exponent + 1) {
      // A whole number is written with all its digits, exactly, as the
      // standard library does (the shortest digits padded with zeros would
      // name another number).
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
      out += whole;
    } else if (exponent >= 0) {
      for (int i = 0; i <= exponent || i < count; ++i) {
        if (i == exponent + 1) out += '.';
        out += i < count ? mantissa[i] : '0';
      }
    } else {
      out += "0.";
      out.append(size_t(-exponent - 1), '0');
      out.append(mantissa, size_t(count));
    }
  } else {
    out += mantissa[0];
    if (count > 1) {
      out += '.';
      out.append(mantissa + 1, size_t(count - 1));
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += tail;
  }
  return Put(first, last, out.data(), out.size());
}

// value with a given number of digits, as printf's %g, %f and %e write it.
inline FloatChars FloatToChars(char* first, char* last, double value, FloatFormat format,
                               int precision) {
  using namespace float_chars_detail;
  if (std::isnan(value)) {
    return std::signbit(value) ? Put(first, last, "-nan", 4) : Put(first, last, "nan", 3);
  }
  if (precision < 0) precision = 6;
  const char* pattern = format == FloatFormat::Fixed        ? "%.*f"
                        : format == FloatFormat::Scientific ? "%.*e"
                                                            : "%.*g";
  const int size = std::snprintf(nullptr, 0, pattern, precision, value);
  if (size < 0) return {last, false};
  std::string text(size_t(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, precision, value);
  return Put(first, last, text.data(), size_t(size));
}

// Reads the longest number at the start of [first, last): an optional '-',
// digits with an optional point, an optional exponent; or inf, infinity,
// nan. No leading spaces or '+', as std::from_chars. A value too large or
// too small for T leaves value alone and reports OutOfRange.
template <class T>
FloatParse FloatFromChars(const char* first, const char* last, T& value) {
  using namespace float_chars_detail;
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (StartsWithNoCase(p, last, "inf")) {
    const char* end = StartsWithNoCase(p, last, "infinity") ? p + 8 : p + 3;
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {end, FloatParse::Ok};
  }
  if (StartsWithNoCase(p, last, "nan")) {
    const char* end = p + 3;
    // "nan(chars)" takes the parenthesized part along when it is closed.
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last && (IsDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') end = q + 1;
    }
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return {end, FloatParse::Ok};
  }
  int mantissaDigits = 0;
  while (p != last && IsDigit(*p)) ++p, ++mantissaDigits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) ++p, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return {first, FloatParse::Invalid};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  std::string text(first, p);
  errno = 0;
  T parsed;
  if constexpr (std::is_same_v<T, float>) {
    parsed = std::strtof(text.c_str(), nullptr);
  } else {
    parsed = std::strtod(text.c_str(), nullptr);
  }
  if (errno == ERANGE && (std::isinf(parsed) || parsed == T(0))) return {p, FloatParse::OutOfRange};
  value = parsed;
  return {p, FloatParse::Ok};
}

}  // namespace tinto
