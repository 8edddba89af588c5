// PNG and JPEG through the SDL2_image codec: orientation, round trips,
// atomic file writes, and a clear error for every kind of bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/sdl_image_codec.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. The value is inverted
// on entry and on return, so passing an earlier result as crc continues the sum over more bytes.
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Highest byte first, as PNG stores its numbers: 100000 is 0x000186a0 and becomes 00 01 86 a0.
void Put32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

// A valid PNG written by hand (stored deflate blocks), so decoding is tested
// against bytes our own encoder did not produce. rows are the filtered-free
// scanlines, top row first.
Bytes HandMadePng(uint32_t w, uint32_t h, uint8_t colorType, const std::vector<Bytes>& rows,
                  const Bytes& palette = {}, const Bytes& transparency = {}) {
  Bytes png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  // Appends one chunk: length, type, data, checksum. The length counts only the data, while the
  // checksum covers the type and the data, so start is taken after the length has been written.
  auto chunk = [&](const char* type, const Bytes& data) {
    Put32(png, uint32_t(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc32(png.data() + start, png.size() - start));
  };
  Bytes ihdr;
  Put32(ihdr, w);
  Put32(ihdr, h);
  // 8 bits per sample, the color type, then the standard compression and filter methods and no
  // interlacing.
  ihdr.insert(ihdr.end(), {8, colorType, 0, 0, 0});
  chunk("IHDR", ihdr);
  if (!palette.empty()) chunk("PLTE", palette);
  if (!transparency.empty()) chunk("tRNS", transparency);
  Bytes raw;
  for (const Bytes& row : rows) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // A two-byte zlib header, then a single final stored block: its length, low byte first, and the
  // same length inverted. Two rows of 2 RGBA pixels make 18 bytes with their filter bytes, written
  // as 12 00 ed ff. The length has 16 bits, so the raw data must stay below 65536 bytes.
  Bytes z = {0x78, 0x01, 0x01, uint8_t(raw.size()), uint8_t(raw.size() >> 8), uint8_t(~raw.size()),
             uint8_t(~raw.size() >> 8)};
  z.insert(z.end(), raw.begin(), raw.end());
  // The Adler-32 checksum that closes a zlib stream. It covers the raw bytes, not the block
  // header, and is stored highest byte first.
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}

class ImageCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture never share files.
    dir_ = fs::temp_directory_path() /
           ("tinto_codec_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left, since one test counts the files in
    // here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the full path. The stream is a temporary that closes at the end of its statement, so
  // the bytes are in the file before any decoder opens it.
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
    return path;
  }

  // Each channel changes with the position, so a flipped, swapped or shifted picture shows up in a
  // comparison. Red sits in the lowest byte and alpha in the highest. At 7 x 5 the last pixel has
  // red 240, green 240, blue 200 and alpha 75, all within a byte.
  static TexturePtr Gradient(int w, int h) {
    auto t = MakeTexture(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        t->SetPixel32(x, y, uint32_t(x * 40) | uint32_t(y * 60) << 8 | uint32_t((x + y) * 20) << 16 |
                                uint32_t(255 - x * 30) << 24);
    return t;
  }

  SdlImageCodec codec_;
  fs::path dir_;
};

TEST_F(ImageCodecTest, FileRowsBecomeTextureRowsBottomFirst) {
  // Top row red and opaque, bottom row blue and half transparent.
  Bytes rgba = HandMadePng(2, 2, 6, {{255, 0, 0, 255, 255, 0, 0, 255}, {0, 0, 255, 128, 0, 0, 255, 128}});
  ImageDecodeResult r = codec_.DecodeMemory(rgba.data(), rgba.size());
  ASSERT_TRUE(r) << r.message;
  // Packed as alpha, blue, green, red from the highest byte down, so opaque red is 0xff0000ff. The
  // file's top row is y = 1 here, because y counts upward from the bottom.
  EXPECT_EQ(r.texture->GetPixel32(0, 1), 0xff0000ffu);
  EXPECT_EQ(r.texture->GetPixel32(1, 0), 0x80ff0000u);

  // An indexed image: palette 0 green, 1 white; top row 0 0 1, bottom row 1 1 0.
  Bytes indexed = HandMadePng(3, 2, 3, {{0, 0, 1}, {1, 1, 0}}, {0, 255, 0, 255, 255, 255});
  r = codec_.DecodeMemory(indexed.data(), indexed.size());
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(r.texture->GetPixel32(0, 1), 0xff00ff00u);
  EXPECT_EQ(r.texture->GetPixel32(2, 1), 0xffffffffu);
  EXPECT_EQ(r.texture->GetPixel32(0, 0), 0xffffffffu);
  EXPECT_EQ(r.texture->GetPixel32(2, 0), 0xff00ff00u);

  // Transparency given as one see-through palette entry or one see-through
  // RGB color must come out as clear pixels.
  Bytes keyedPalette = HandMadePng(2, 1, 3, {{0, 1}}, {0, 255, 0, 255, 255, 255}, {0});
  r = codec_.DecodeMemory(keyedPalette.data(), keyedPalette.size());
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(r.texture->GetPixel32(0, 0) >> 24, 0u);
  EXPECT_EQ(r.texture->GetPixel32(1, 0), 0xffffffffu);
  // For RGB images the see-through color is given as three 16-bit samples, so 10, 20, 30 is
  // written with a zero byte before each.
  Bytes keyedRgb = HandMadePng(2, 1, 2, {{10, 20, 30, 40, 50, 60}}, {}, {0, 10, 0, 20, 0, 30});
  r = codec_.DecodeMemory(keyedRgb.data(), keyedRgb.size());
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(r.texture->GetPixel32(0, 0) >> 24, 0u);
  EXPECT_EQ(r.texture->GetPixel32(1, 0), 0xff3c3228u);
}

TEST_F(ImageCodecTest, PngRoundTripsThroughMemoryAndFiles) {
  // Width and height differ, so mixing them up would be noticed.
  TexturePtr original = Gradient(7, 5);
  Bytes png;
  ASSERT_TRUE(codec_.EncodePng(*original, png));
  ImageHeader header = ReadImageHeader(png.data(), png.size());
  EXPECT_EQ(header.width, 7);
  EXPECT_EQ(header.height, 5);

  std::string path = (dir_ / "picture.png").string();
  ASSERT_TRUE(codec_.EncodePngFile(*original, path));
  // Writing again replaces the file and leaves no temporary behind.
  ASSERT_TRUE(codec_.EncodePngFile(*original, path));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  // PNG loses nothing, so every pixel must match exactly, half transparent ones included, whether
  // read from memory or from the file.
  for (ImageDecodeResult r : {codec_.DecodeMemory(png.data(), png.size()), codec_.DecodeFile(path)}) {
    ASSERT_TRUE(r) << r.message;
    ASSERT_EQ(r.texture->width(), 7);
    ASSERT_EQ(r.texture->height(), 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) EXPECT_EQ(r.texture->GetPixel32(x, y), original->GetPixel32(x, y)) << x << "," << y;
  }
}

TEST_F(ImageCodecTest, DecodesJpegUpright) {
  // Red upper half, blue lower half.
  auto t = MakeTexture(64, 48);
  // Rows count from the bottom, so y >= 24 is the upper half.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) t->SetPixel(x, y, y >= 24 ? Color(1, 0, 0) : Color(0, 0, 1));
  Bytes jpeg;
  ASSERT_TRUE(codec_.EncodeJpeg(*t, 90, jpeg));
  ImageDecodeResult r = codec_.DecodeFile(Write("photo.jpg", jpeg));
  ASSERT_TRUE(r) << r.message;
  ASSERT_EQ(r.texture->width(), 64);
  ASSERT_EQ(r.texture->height(), 48);
  // Both samples lie well away from the color edge at y = 24, and the limits are loose, because
  // JPEG shifts colors slightly and blurs edges.
  Color top = r.texture->GetPixel(32, 40), bottom = r.texture->GetPixel(32, 8);
  EXPECT_GT(top.r, 0.8f);
  EXPECT_LT(top.b, 0.2f);
  EXPECT_GT(bottom.b, 0.8f);
  EXPECT_LT(bottom.r, 0.2f);
  EXPECT_EQ(top.a, 1.0f);
}

TEST_F(ImageCodecTest, TurnsPhotosUprightByTheirExifOrientation) {
  // Stored landscape, red upper half; the camera says "turn 90 degrees clockwise".
  auto t = MakeTexture(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) t->SetPixel(x, y, y >= 24 ? Color(1, 0, 0) : Color(0, 0, 1));
  Bytes jpeg;
  ASSERT_TRUE(codec_.EncodeJpeg(*t, 90, jpeg));
  // A minimal Exif segment: its length of 34 counts itself but not the two marker bytes. After the
  // Exif mark comes a big-endian TIFF header pointing at offset 8, where a single entry, tag
  // 0x0112 (orientation), holds the value 6.
  const Bytes app1 = {0xff, 0xe1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                      0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0};
  // Goes in right after the two-byte start marker, ahead of the encoder's own segments.
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  ImageDecodeResult r = codec_.DecodeMemory(jpeg.data(), jpeg.size());
  ASSERT_TRUE(r) << r.message;
  // A quarter turn swaps the sides, so 64 x 48 becomes 48 x 64.
  ASSERT_EQ(r.texture->width(), 48);
  ASSERT_EQ(r.texture->height(), 64);
  EXPECT_GT(r.texture->GetPixel(40, 32).r, 0.8f);  // the old top is now on the right
  EXPECT_GT(r.texture->GetPixel(8, 32).b, 0.8f);
}

TEST_F(ImageCodecTest, BadInputGivesAClearError) {
  TexturePtr t = Gradient(40, 30);
  Bytes png, jpeg;
  ASSERT_TRUE(codec_.EncodePng(*t, png));
  ASSERT_TRUE(codec_.EncodeJpeg(*t, 80, jpeg));
  Bytes randomBytes(4096);
  // A fixed seed gives the same bytes in every run.
  std::mt19937 rng(7);
  for (uint8_t& b : randomBytes) b = uint8_t(rng());
  Bytes corrupt = png;
  // The signature and the header chunk take the first 33 bytes and the end chunk the last 12.
  // Starting at 50 and stopping 20 short leaves these whole, so the file still looks like a PNG
  // and fails only when its pixels are decoded.
  for (size_t i = 50; i < corrupt.size() - 20; ++i) corrupt[i] ^= 0x5a;  // pixel data, structure kept
  // Only the header claims this size, there are no rows behind it. The refusal has to come from
  // the header, before memory for the pixels is asked for.
  Bytes huge = HandMadePng(100000, 100000, 6, {});

  struct Case {
    std::string label;
    std::string path;
    ImageError error;
    std::string mention;
  };
  // The files are written while this table is built, so all of them exist before the first decode.
  // A half file still has a proper start, which is why it counts as Broken and not as NotAnImage.
  const Case cases[] = {
      {"missing", (dir_ / "nope.png").string(), ImageError::FileMissing, "nope.png"},
      {"folder", dir_.string(), ImageError::FileMissing, "a folder, not an image file"},
      {"device", "/dev/null", ImageError::FileMissing, "not a regular file"},
      {"empty", Write("empty.png", {}), ImageError::NotAnImage, "not a PNG or JPEG"},
      {"random", Write("random.png", randomBytes), ImageError::NotAnImage, "not a PNG or JPEG"},
      {"half png", Write("half.png", Bytes(png.begin(), png.begin() + long(png.size() / 2))), ImageError::Broken,
       "truncated"},
      {"half jpeg", Write("half.jpg", Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2))),
       ImageError::Broken, "truncated"},
      {"corrupt png", Write("corrupt.png", corrupt), ImageError::Broken, "decode"},
      {"huge", Write("huge.png", huge), ImageError::TooLarge, "100000 x 100000"},
  };
  for (const Case& c : cases) {
    ImageDecodeResult r = codec_.DecodeFile(c.path);
    EXPECT_FALSE(r) << c.label;
    EXPECT_EQ(r.texture, nullptr) << c.label;
    EXPECT_EQ(r.error, c.error) << c.label << ": " << r.message;
    EXPECT_NE(r.message.find(c.mention), std::string::npos) << c.label << ": " << r.message;
  }
  EXPECT_EQ(codec_.DecodeMemory(nullptr, 0).error, ImageError::NotAnImage);

  // The caller's limit applies to real files too.
  ImageLimits small;
  // The picture has 40 x 30 = 1200 pixels, just over this limit. The same bytes with the default
  // limits would not be too large.
  small.maxPixels = 1000;
  EXPECT_EQ(codec_.DecodeMemory(png.data(), png.size(), small).error, ImageError::TooLarge);
  EXPECT_EQ(codec_.DecodeMemory(jpeg.data(), jpeg.size(), small).error, ImageError::TooLarge);
}

// A 677-byte JPEG whose bytes "FF 00" a careless header walk takes for a
// segment to skip, which hides the frame the decoder really reads
// (65 496 x 65 280) behind a harmless 16 x 16 one.
const fs::path kHiddenFrameJpeg = fs::path(TINTO_SOURCE_DIR) / "tests/platform/gfx/fixtures/hidden_frame.jpg";

TEST_F(ImageCodecTest, TheSizeCheckedIsTheOneTheDecoderReads) {
  std::ifstream in(kHiddenFrameJpeg, std::ios::binary);
  const Bytes jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(jpeg.size(), 677u);
  int width = 0, height = 0;
  std::string message;
  ASSERT_TRUE(DecoderFrameSize(jpeg.data(), jpeg.size(), ImageFormat::Jpeg, &width, &height, &message)) << message;
  EXPECT_EQ(width, 65496);
  EXPECT_EQ(height, 65280);
  for (ImageDecodeResult r : {codec_.DecodeFile(kHiddenFrameJpeg.string()), codec_.DecodeMemory(jpeg.data(), jpeg.size())}) {
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, ImageError::TooLarge) << r.message;
    EXPECT_NE(r.message.find("65496 x 65280"), std::string::npos) << r.message;
  }
  // Honest files read the same both ways.
  Bytes png, real;
  ASSERT_TRUE(codec_.EncodePng(*Gradient(9, 4), png));
  ASSERT_TRUE(codec_.EncodeJpeg(*Gradient(9, 4), 80, real));
  for (const auto& [bytes, format] : {std::pair{&png, ImageFormat::Png}, std::pair{&real, ImageFormat::Jpeg}}) {
    ASSERT_TRUE(DecoderFrameSize(bytes->data(), bytes->size(), format, &width, &height, &message)) << message;
    EXPECT_EQ(width, 9);
    EXPECT_EQ(height, 4);
  }
}

// A picture shown small (the profile's, a thumbnail) is decoded small: a
// 40 Mpx photo once took 430 MB each time the profile showed.
TEST_F(ImageCodecTest, AJpegToShowSmallIsDecodedAtAFractionOfItsSize) {
  auto t = MakeTexture(2000, 1000);
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 2000; ++x) t->SetPixel(x, y, y >= 500 ? Color(1, 0, 0) : Color(0, 0, 1));
  Bytes jpeg, png;
  ASSERT_TRUE(codec_.EncodeJpeg(*t, 90, jpeg));
  ASSERT_TRUE(codec_.EncodePng(*t, png));
  const std::string jpegPath = Write("big.jpg", jpeg), pngPath = Write("big.png", png);
  struct Case {
    std::string path;
    int maxSide;
    int width, height;
  };
  // The largest step down that keeps the longer side at least maxSide.
  for (const Case& c : {Case{jpegPath, 256, 500, 250}, Case{jpegPath, 125, 250, 125}, Case{jpegPath, 600, 1000, 500},
                        Case{jpegPath, 1500, 2000, 1000}, Case{jpegPath, 0, 2000, 1000},
                        Case{pngPath, 256, 2000, 1000}}) {
    SCOPED_TRACE(c.path + " at " + std::to_string(c.maxSide));
    const ImageDecodeResult r = codec_.DecodeFileToShow(c.path, c.maxSide);
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(r.texture->width(), c.width);
    EXPECT_EQ(r.texture->height(), c.height);
    // Upright: red on top, blue below.
    EXPECT_GT(r.texture->GetPixel(c.width / 2, c.height * 3 / 4).r, 0.8f);
    EXPECT_GT(r.texture->GetPixel(c.width / 2, c.height / 4).b, 0.8f);
  }
  // The size check is the same as a whole decode's.
  const ImageDecodeResult hidden = codec_.DecodeFileToShow(kHiddenFrameJpeg.string(), 256);
  EXPECT_EQ(hidden.error, ImageError::TooLarge) << hidden.message;
  EXPECT_EQ(codec_.DecodeFileToShow((dir_ / "nope.jpg").string(), 256).error, ImageError::FileMissing);
}

TEST_F(ImageCodecTest, FailedWritesKeepWhatWasThere) {
  TexturePtr t = Gradient(4, 4);
  EXPECT_EQ(codec_.EncodePngFile(*t, (dir_ / "no_folder" / "x.png").string()).error, ImageError::WriteFailed);

  // A folder in the way of the rename stays as it was, with no temporary left.
  fs::create_directories(dir_ / "taken.png" / "inside");
  // The target is a folder with something in it, which a file can't replace by renaming. The write
  // must fail and clean up its own temporary file.
  EXPECT_EQ(codec_.EncodePngFile(*t, (dir_ / "taken.png").string()).error, ImageError::WriteFailed);
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.png" / "inside"));
  EXPECT_FALSE(fs::exists(dir_ / "taken.png.tmp"));

  Texture destroyed(4, 4);
  destroyed.Destroy();
  // Filled beforehand, so the check below shows that a failed encode empties the output instead of
  // leaving old bytes that could pass for a picture.
  Bytes out = {1, 2, 3};
  EXPECT_EQ(codec_.EncodePng(destroyed, out).error, ImageError::WriteFailed);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace tinto
