// Reading the declared size and completeness of PNG and JPEG files from
// their bytes, and checking them against the caller's limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gfx/image_codec.h"

namespace tinto {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends bytes one by one (vector range inserts trip false bounds warnings
// of some optimizing compilers).
void Append(Bytes& b, std::initializer_list<uint8_t> bytes) {
  for (uint8_t v : bytes) b.push_back(v);
}
void Append(Bytes& b, const Bytes& more) {
  for (uint8_t v : more) b.push_back(v);
}

// Highest byte first, as PNG stores its numbers: 640 becomes 00 00 02 80.
void Put32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

// PNG chunks without valid CRCs: the header reader does not check them.
Bytes PngSkeleton(uint32_t width, uint32_t height, bool withEnd) {
  Bytes b;
  Append(b, {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a});
  // A chunk is the data length, four type letters, the data and a four-byte checksum. The length
  // counts the data alone.
  auto chunk = [&](const char* type, const Bytes& data) {
    Put32(b, uint32_t(data.size()));
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(type[i]));
    Append(b, data);
    Put32(b, 0);
  };
  Bytes ihdr;
  Put32(ihdr, width);
  Put32(ihdr, height);
  // These five bytes bring the header data to the 13 that PNG prescribes, after four each for
  // width and height.
  Append(ihdr, {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", Bytes(20, 0x55));
  // The closing chunk is what tells a finished file from one that was cut off.
  if (withEnd) chunk("IEND", {});
  return b;
}

// An APP1 block holding an Exif orientation tag in either byte order.
Bytes ExifSegment(int orientation, bool bigEndian) {
  // The numbers inside the Exif block follow the order chosen by bigEndian, whereas the JPEG
  // segment length further down is high byte first in both cases.
  auto u16 = [&](Bytes& b, uint16_t v) {
    if (bigEndian) Append(b, {uint8_t(v >> 8), uint8_t(v)});
    else Append(b, {uint8_t(v), uint8_t(v >> 8)});
  };
  Bytes payload;
  Append(payload, {'E', 'x', 'i', 'f', 0, 0});
  // MM or II announces the byte order. The 8 is the offset of the entry list counted from this
  // mark, so the list follows directly after these eight bytes.
  if (bigEndian) Append(payload, {'M', 'M', 0, 42, 0, 0, 0, 8});
  else Append(payload, {'I', 'I', 42, 0, 8, 0, 0, 0});
  u16(payload, 2);                                   // two entries
  // Another tag comes first, so a reader has to step over a 12-byte entry to find the orientation.
  u16(payload, 0x010f); u16(payload, 2);             // camera make, ASCII
  Append(payload, {0, 0, 0, 0, 0, 0, 0, 0});
  u16(payload, 0x0112); u16(payload, 3);             // orientation, SHORT
  // The count is a 32-bit number written as two halves, so the half holding the 1 changes place
  // with the byte order.
  u16(payload, bigEndian ? 0 : 1); u16(payload, bigEndian ? 1 : 0);  // count 1
  // A SHORT fills the first two bytes of the four-byte value field in either byte order, so these
  // halves are not swapped.
  u16(payload, uint16_t(orientation)); u16(payload, 0);
  Bytes b;
  // A segment length includes its own two bytes but not the marker. The payload is 40 bytes here,
  // so the length reads 42.
  Append(b, {0xff, 0xe1, uint8_t((payload.size() + 2) >> 8), uint8_t(payload.size() + 2)});
  Append(b, payload);
  return b;
}

// Builds a JPEG that has its markers in a valid order but no decodable picture, enough for a
// reader that only walks the segments. The optional app1 block goes right after the start marker.
Bytes JpegSkeleton(uint16_t width, uint16_t height, bool withEnd, bool progressive = false,
                   const Bytes& app1 = {}) {
  Bytes b;
  Append(b, {0xff, 0xd8});
  Append(b, app1);
  auto segment = [&](uint8_t marker, const Bytes& data) {
    Append(b, {0xff, marker, uint8_t((data.size() + 2) >> 8), uint8_t(data.size() + 2)});
    Append(b, data);
  };
  segment(0xe0, Bytes(14, 0));  // APP0
  // Its marker lies close to the frame header markers. A reader that took it for one would find
  // 0x0101 twice and report 257 x 257.
  segment(0xc4, Bytes(20, 1));  // a table that is not a frame header
  // Height comes before width in a frame header, so cases with unequal sides reveal a swap.
  segment(progressive ? 0xc2 : 0xc0,
          {8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width), 1, 1, 0x11, 0});
  // A progressive file gets a second scan, so the reader must carry on from the first scan's data
  // into another segment.
  for (int scan = 0; scan < (progressive ? 2 : 1); ++scan) {
    segment(0xda, {1, 1, 0, 0, 63, 0});
    // Entropy data with a stuffed 0xff, a restart marker and fill bytes.
    Append(b, {0x12, 0xff, 0x00, 0x34, 0xff, 0xd0, 0x56, 0xff, 0xff});
  }
  // The scan data ends in 0xff 0xff, so adding 0xd9 completes the end marker. Otherwise one 0xff
  // is dropped and the file stops on a lone 0xff that announces nothing.
  if (withEnd) Append(b, {0xd9});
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
  // A signature alone settles the format, while the size stays 0 x 0 until a header with the
  // dimensions has been read.
  for (const Case& c : cases) {
    ImageHeader h = ReadImageHeader(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(h.format, c.format) << c.label;
    EXPECT_EQ(h.width, c.width) << c.label;
    EXPECT_EQ(h.height, c.height) << c.label;
    EXPECT_EQ(h.complete, c.complete) << c.label;
  }
  // Every prefix of a file reads without going past its end.
  Bytes jpeg = JpegSkeleton(8, 8, true);
  // The loop stops one short of the full length, since the whole file is complete. Even the last
  // missing byte must count: here it is the second half of the end marker, and for the PNG below
  // it is part of the final checksum.
  for (size_t n = 0; n < jpeg.size(); ++n) EXPECT_FALSE(ReadImageHeader(jpeg.data(), n).complete) << n;
  Bytes png = PngSkeleton(8, 8, true);
  for (size_t n = 0; n < png.size(); ++n) EXPECT_FALSE(ReadImageHeader(png.data(), n).complete) << n;
}

TEST(ImageHeader, ReadsTheExifOrientation) {
  struct Case {
    Bytes app1;
    int orientation;
  };
  const Case cases[] = {
      {{}, 1},
      {ExifSegment(6, true), 6},
      {ExifSegment(3, false), 3},
      {ExifSegment(8, false), 8},
      {ExifSegment(42, true), 1},  // not an orientation
      {Bytes{0xff, 0xe1, 0, 8, 'E', 'x', 'i', 'f', 0, 0}, 1},  // cut short
  };
  // Without an Exif block, with an invalid value or with a block that ends right after its Exif
  // mark, the orientation falls back to 1. A bad tag must not spoil the size or the completeness.
  for (const Case& c : cases) {
    Bytes jpeg = JpegSkeleton(30, 20, true, false, c.app1);
    ImageHeader h = ReadImageHeader(jpeg.data(), jpeg.size());
    EXPECT_EQ(h.orientation, c.orientation);
    EXPECT_EQ(h.width, 30);
    EXPECT_TRUE(h.complete);
  }
  // Limits apply to the upright size: 100 x 50 stored, 50 x 100 upright.
  ImageLimits tall;
  tall.maxWidth = 60;
  tall.maxHeight = 100;
  EXPECT_EQ(CheckImageHeader({ImageFormat::Jpeg, 100, 50, 6, true}, tall, nullptr), ImageError::None);
  // With orientation 1 nothing is turned, so the stored width of 100 exceeds 60.
  EXPECT_EQ(CheckImageHeader({ImageFormat::Jpeg, 100, 50, 1, true}, tall, nullptr), ImageError::TooLarge);
}

// Builds a texture from rows of letters given top row first.
TexturePtr FromRows(const std::vector<std::string>& rows) {
  // The first row sets the width, so rows must not be empty and all rows need the same length.
  auto t = MakeTexture(int(rows[0].size()), int(rows.size()));
  // Texture rows count from the bottom, so the first row given goes to the highest y. With two
  // rows, row 0 lands at y = 1.
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t x = 0; x < rows[r].size(); ++x) t->SetPixel32(int(x), int(rows.size() - 1 - r), uint32_t(rows[r][x]));
  return t;
}

TEST(ImageOrientation, TurnsAndMirrorsAsTheTagSays) {
  TexturePtr stored = FromRows({"ABC", "DEF"});
  // Slot 0 is a filler so that the index equals the tag. Tags 5 to 8 swap width and height. For
  // tag 6 the left column read from the bottom up, D then A, becomes the top row.
  const std::vector<std::string> upright[9] = {
      {}, {"ABC", "DEF"}, {"CBA", "FED"}, {"FED", "CBA"}, {"DEF", "ABC"},
      {"AD", "BE", "CF"}, {"DA", "EB", "FC"}, {"FC", "EB", "DA"}, {"CF", "BE", "AD"},
  };
  for (int o = 1; o <= 8; ++o) {
    TexturePtr turned = ApplyOrientation(stored, o);
    TexturePtr expected = FromRows(upright[o]);
    ASSERT_EQ(turned->width(), expected->width()) << o;
    ASSERT_EQ(turned->height(), expected->height()) << o;
    for (int y = 0; y < expected->height(); ++y)
      for (int x = 0; x < expected->width(); ++x)
        EXPECT_EQ(char(turned->GetPixel32(x, y)), char(expected->GetPixel32(x, y))) << o << " at " << x << "," << y;
  }
  // An upright picture is handed back as the same texture, without making a new one.
  EXPECT_EQ(ApplyOrientation(stored, 1), stored);
}

TEST(ImageHeader, LimitsAndErrors) {
  ImageLimits limits;
  limits.maxWidth = 100;
  limits.maxHeight = 50;
  // This is below 100 * 50 = 5000, so a picture can respect both sides and still be refused. 80 x
  // 50 and 100 x 40 hit 4000 exactly and pass.
  limits.maxPixels = 4000;
  struct Case {
    ImageHeader header;
    ImageError error;
  };
  const Case cases[] = {
      {{ImageFormat::Png, 80, 50, 1, true}, ImageError::None},
      {{ImageFormat::Png, 100, 40, 1, true}, ImageError::None},
      {{ImageFormat::Png, 101, 10, 1, true}, ImageError::TooLarge},
      {{ImageFormat::Jpeg, 10, 51, 1, true}, ImageError::TooLarge},
      {{ImageFormat::Jpeg, 81, 50, 1, true}, ImageError::TooLarge},  // 4050 pixels
      {{ImageFormat::Png, 0, 10, 1, true}, ImageError::Broken},
      {{ImageFormat::Png, 10, 10, 1, false}, ImageError::Broken},
      {{ImageFormat::Unknown, 0, 0, 1, false}, ImageError::NotAnImage},
  };
  for (const Case& c : cases) {
    // The old text makes sure that a successful check empties the message instead of leaving it
    // alone.
    std::string message = "stale";
    EXPECT_EQ(CheckImageHeader(c.header, limits, &message), c.error) << c.header.width << "x" << c.header.height;
    EXPECT_EQ(message.empty(), c.error == ImageError::None) << message;
  }
  // A header claiming 100000 x 100000 is refused by the default limits.
  Bytes huge = PngSkeleton(100000, 100000, true);
  std::string message;
  EXPECT_EQ(CheckImageHeader(ReadImageHeader(huge.data(), huge.size()), {}, &message), ImageError::TooLarge);
  // The message has to name the refused size, so the user can see what was wrong.
  EXPECT_NE(message.find("100000 x 100000"), std::string::npos) << message;
  // Sizes past the int range must not wrap into small ones.
  Bytes wrapped = PngSkeleton(0xffffffffu, 1, true);
  // Read as a signed 32-bit number this width would be -1. The answer must still be TooLarge, not
  // Broken as for a size of zero.
  EXPECT_EQ(CheckImageHeader(ReadImageHeader(wrapped.data(), wrapped.size()), {}, nullptr), ImageError::TooLarge);
}

}  // namespace
}  // namespace tinto
