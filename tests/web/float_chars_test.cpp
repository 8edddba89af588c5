// The web build's floating-point text conversion against the desktop
// library's std::to_chars and std::from_chars: saves and prefs written in a
// browser must read the same as on the desktop, digit for digit.
#include "platform/web/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace tinto {
namespace {

// Runs the same value or text through both converters and compares the characters written, the
// value read and the place where reading stopped. Ours and Standard turn one value into a string
// for the shortest form; the precision and reading tests call the converters directly, because
// they need a format or the returned pointer and status. The tests share no state, and the random
// patterns come from a fixed seed, so a failure repeats on the next run.
template <class T>
std::string Ours(T value) {
  char buffer[64];
  const FloatChars r = FloatToChars(buffer, buffer + sizeof buffer, value);
  EXPECT_TRUE(r.ok);
  return std::string(buffer, r.ptr);
}

// The error code can go unread: the shortest text of a double takes at most 24 characters, as in
// -2.2250738585072014e-308, and the buffer holds 64.
template <class T>
std::string Standard(T value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

TEST(FloatChars, ShortestTextMatchesTheStandardLibrary) {
  // std::to_chars picks the shorter notation and prefers the plain one on a tie: 100000.0 becomes
  // 1e+05, five characters against six, while 123456.0 stays plain. The powers of ten probe that
  // switch.
  const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 0.3, 1.0 / 3.0, 2.5, 100.0, 1e5, 1e6,
                            123456.0, 1234567.0, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23, 1e100,
                            1e-3, 1e-4, 1e-5, 1e-7, 0.000123, 5e-324, 1.7976931348623157e308,
                            3.14159265358979, 86400.0, 1.5e300, -2.75e-12};
  for (const double v : doubles) EXPECT_EQ(Ours(v), Standard(v)) << v;
  // These must stay floats all the way: 0.1f gives 0.1, but widened to double it would give
  // 0.10000000149011612.
  const float floats[] = {0.0f, 1.0f, 0.1f, 0.7f, 1.0f / 3.0f, 100.0f, 1e10f, 123456792.0f, 16777216.0f,
                          1e-3f, 1e-5f, 1.17549435e-38f, 3.4028235e38f, 1.4e-45f, 0.25f, 2.0f / 3.0f,
                          -45.5f, 1080.0f, 1920.0f, 0.0166666675f};
  for (const float v : floats) EXPECT_EQ(Ours(v), Standard(v)) << v;
  // Random bit patterns cover the odd corners of both types.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // Standard libraries differ in how they spell a NaN's sign and payload, so NaN patterns are
    // left out.
    if (!std::isnan(d)) {
      EXPECT_EQ(Ours(d), Standard(d)) << bits;
    }
    const uint32_t bits32 = uint32_t(bits >> 17);
    float f;
    std::memcpy(&f, &bits32, sizeof f);
    if (!std::isnan(f)) {
      EXPECT_EQ(Ours(f), Standard(f)) << bits32;
    }
  }
}

TEST(FloatChars, SpecialValuesAndShortBuffers) {
  EXPECT_EQ(Ours(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(Ours(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(Ours(std::numeric_limits<double>::quiet_NaN()), "nan");
  char small[3];
  // 0.125 needs five characters and only three fit. The pointer then equals the end of the buffer,
  // as with std::to_chars.
  const FloatChars r = FloatToChars(small, small + sizeof small, 0.125);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.ptr, small + sizeof small);
}

TEST(FloatChars, FixedDigitsMatchTheStandardLibrary) {
  struct Case {
    double value;
    FloatFormat ours;
    std::chars_format standard;
    int precision;
  };
  // Precision counts significant digits in General but decimals in the other two: 1234567.891 with
  // 7 gives 1234568, 2.5 with 3 gives 2.500, and -0.000123 with 2 gives -1.23e-04.
  const Case cases[] = {{0.1, FloatFormat::General, std::chars_format::general, 7},
                        {1234567.891, FloatFormat::General, std::chars_format::general, 7},
                        {1e-9, FloatFormat::General, std::chars_format::general, 7},
                        {2.5, FloatFormat::Fixed, std::chars_format::fixed, 3},
                        {-0.000123, FloatFormat::Scientific, std::chars_format::scientific, 2}};
  for (const Case& c : cases) {
    char a[64];
    char b[64];
    const FloatChars ours = FloatToChars(a, a + sizeof a, c.value, c.ours, c.precision);
    const auto standard = std::to_chars(b, b + sizeof b, c.value, c.standard, c.precision);
    EXPECT_EQ(std::string(a, ours.ptr), std::string(b, standard.ptr)) << c.value;
  }
}

TEST(FloatChars, ReadingStopsWhereTheStandardLibraryStops) {
  // An exponent without digits is not part of the number, so 3e and 3e+ read as 3 and stop at the
  // e; 0x10 reads as 0 and stops at the x. A leading plus or space is invalid.
  const char* texts[] = {"1.5",   "-0.25", "3e2",  "3e",   "3e+",  "7.",   ".5",  "1e-5x", "12abc",
                         "inf",   "-Infinity", "nan", "nan(1)", "1e400", "1e-400", "",    "-",
                         "+1",    " 1",    "e5",   ".",    "0x10", "5e-324"};
  for (const char* text : texts) {
    const char* end = text + std::strlen(text);
    // std::from_chars leaves the variable alone on invalid text, so after +1 both must still hold
    // 42.
    double ours = 42.0;
    double standard = 42.0;
    const FloatParse r = FloatFromChars(text, end, ours);
    const auto s = std::from_chars(text, end, standard);
    EXPECT_EQ(r.ptr, s.ptr) << text;
    const FloatParse::Status expected = s.ec == std::errc{}                      ? FloatParse::Ok
                                        : s.ec == std::errc::invalid_argument ? FloatParse::Invalid
                                                                              : FloatParse::OutOfRange;
    EXPECT_EQ(r.status, expected) << text;
    if (std::isnan(standard)) {
      EXPECT_TRUE(std::isnan(ours)) << text;
    } else {
      EXPECT_EQ(ours, standard) << text;
    }
    float oursF = 1.0f;
    float standardF = 1.0f;
    // 5e-324 fits a double but lies below the smallest float, so the narrower type needs its own
    // run.
    const FloatParse rf = FloatFromChars(text, end, oursF);
    const auto sf = std::from_chars(text, end, standardF);
    EXPECT_EQ(rf.ptr, sf.ptr) << text;
    if (!std::isnan(standardF)) {
      EXPECT_EQ(oursF, standardF) << text;
    }
  }
}

}  // namespace
}  // namespace tinto
