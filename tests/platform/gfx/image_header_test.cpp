// Reading the declared size and completeness of PNG and JPEG files from
// their bytes, and checking them against the caller's limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/image_codec.h"

namespace tinto {
namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

// PNG chunks without valid CRCs: the header reader does not check them.
Bytes PngSkeleton(uint32_t width, uint32_t height, bool withEnd) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  auto chunk = [&](const char* type, const Bytes& data) {
    Put32(b, uint32_t(data.size()));
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    Put32(b, 0);
  };
  Bytes ihdr;
  Put32(ihdr, width);
  Put32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", Bytes(20, 0x55));
  if (withEnd) chunk("IEND", {});
  return b;
}

Bytes JpegSkeleton(uint16_t width, uint16_t height, bool withEnd, bool progressive = false) {
  Bytes b = {0xff, 0xd8};
  auto segment = [&](uint8_t marker, const Bytes& data) {
    b.insert(b.end(), {0xff, marker, uint8_t((data.size() + 2) >> 8), uint8_t(data.size() + 2)});
    b.insert(b.end(), data.begin(), data.end());
  };
  segment(0xe0, Bytes(14, 0));  // APP0
  segment(0xc4, Bytes(20, 1));  // a table that is not a frame header
  segment(progressive ? 0xc2 : 0xc0,
          {8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width), 1, 1, 0x11, 0});
  for (int scan = 0; scan < (progressive ? 2 : 1); ++scan) {
    segment(0xda, {1, 1, 0, 0, 63, 0});
    // Entropy data with a stuffed 0xff, a restart marker and fill bytes.
    b.insert(b.end(), {0x12, 0xff, 0x00, 0x34, 0xff, 0xd0, 0x56, 0xff, 0xff});
  }
  if (withEnd) b.insert(b.end(), {0xd9});
  else b.pop_back();
  return b;
}

TEST(ImageHeader, ReadsSizeAndCompleteness) {
  struct Case {
    const char* label;
    Bytes bytes;
    ImageFormat format;
    int width, height;
    bool complete;
  };
  const Case cases[] = {
      {"png", PngSkeleton(640, 480, true), ImageFormat::Png, 640, 480, true},
      {"png without end", PngSkeleton(640, 480, false), ImageFormat::Png, 640, 480, false},
      {"jpeg", JpegSkeleton(4000, 3000, true), ImageFormat::Jpeg, 4000, 3000, true},
      {"progressive jpeg", JpegSkeleton(12, 34, true, true), ImageFormat::Jpeg, 12, 34, true},
      {"jpeg without end", JpegSkeleton(4000, 3000, false), ImageFormat::Jpeg, 4000, 3000, false},
      {"empty", {}, ImageFormat::Unknown, 0, 0, false},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, ImageFormat::Unknown, 0, 0, false},
      {"png signature only", Bytes{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a}, ImageFormat::Png, 0, 0, false},
      {"jpeg start only", Bytes{0xff, 0xd8, 0xff}, ImageFormat::Jpeg, 0, 0, false},
  };
  for (const Case& c : cases) {
    ImageHeader h = ReadImageHeader(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(h.format, c.format) << c.label;
    EXPECT_EQ(h.width, c.width) << c.label;
    EXPECT_EQ(h.height, c.height) << c.label;
    EXPECT_EQ(h.complete, c.complete) << c.label;
  }
  // Every prefix of a file reads without going past its end.
  Bytes jpeg = JpegSkeleton(8, 8, true);
  for (size_t n = 0; n < jpeg.size(); ++n) EXPECT_FALSE(ReadImageHeader(jpeg.data(), n).complete) << n;
  Bytes png = PngSkeleton(8, 8, true);
  for (size_t n = 0; n < png.size(); ++n) EXPECT_FALSE(ReadImageHeader(png.data(), n).complete) << n;
}

TEST(ImageHeader, LimitsAndErrors) {
  ImageLimits limits;
  limits.maxWidth = 100;
  limits.maxHeight = 50;
  limits.maxPixels = 4000;
  struct Case {
    ImageHeader header;
    ImageError error;
  };
  const Case cases[] = {
      {{ImageFormat::Png, 80, 50, true}, ImageError::None},
      {{ImageFormat::Png, 100, 40, true}, ImageError::None},
      {{ImageFormat::Png, 101, 10, true}, ImageError::TooLarge},
      {{ImageFormat::Jpeg, 10, 51, true}, ImageError::TooLarge},
      {{ImageFormat::Jpeg, 81, 50, true}, ImageError::TooLarge},  // 4050 pixels
      {{ImageFormat::Png, 0, 10, true}, ImageError::Broken},
      {{ImageFormat::Png, 10, 10, false}, ImageError::Broken},
      {{ImageFormat::Unknown, 0, 0, false}, ImageError::NotAnImage},
  };
  for (const Case& c : cases) {
    std::string message = "stale";
    EXPECT_EQ(CheckImageHeader(c.header, limits, &message), c.error) << c.header.width << "x" << c.header.height;
    EXPECT_EQ(message.empty(), c.error == ImageError::None) << message;
  }
  // A header claiming 100000 x 100000 is refused by the default limits.
  Bytes huge = PngSkeleton(100000, 100000, true);
  std::string message;
  EXPECT_EQ(CheckImageHeader(ReadImageHeader(huge.data(), huge.size()), {}, &message), ImageError::TooLarge);
  EXPECT_NE(message.find("100000 x 100000"), std::string::npos) << message;
  // Sizes past the int range must not wrap into small ones.
  Bytes wrapped = PngSkeleton(0xffffffffu, 1, true);
  EXPECT_EQ(CheckImageHeader(ReadImageHeader(wrapped.data(), wrapped.size()), {}, nullptr), ImageError::TooLarge);
}

}  // namespace
}  // namespace tinto
