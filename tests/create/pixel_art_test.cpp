// Pixel-art import: a PNG fixture through `tinto convert --pixel-art` comes
// back cell for cell, the limits refuse with a reason, and the create
// screen's offer asks for small images of few colors.
#include "create/pixel_art.h"

#include <gtest/gtest.h>

#include <sstream>

#include "create/convert_command.h"
#include "model/picture_information.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"
#include "tests/platform/store/temp_folder.h"

namespace tinto {
namespace {

uint32_t Rgba(int r, int g, int b, int a = 255) { return Color::RGBA8(r, g, b, a).ToRGBA32(); }

// w x h pixels, each of its own color while there are colors to give
// (then the last again).
TexturePtr Distinct(int w, int h, int colors) {
  TexturePtr image = MakeTexture(w, h);
  for (int i = 0; i < w * h; ++i) {
    const int c = std::min(i, colors - 1);
    image->SetPixel32(i % w, i / w, Rgba(c % 256, (c / 256) % 256, 77));
  }
  return image;
}

TEST(PixelArtImport, APngFixtureRoundTripsCellForCell) {
  // 5 x 4 pixels: four colors that differ by one step in a channel, an
  // almost transparent pixel (kept, opaque) and transparent ones (blank).
  TexturePtr image = MakeTexture(5, 4);
  const uint32_t colors[] = {Rgba(10, 20, 30), Rgba(10, 20, 31), Rgba(11, 20, 30), Rgba(250, 251, 252)};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) image->SetPixel32(x, y, colors[(x + 2 * y) % 4]);
  }
  image->SetPixel32(0, 0, Rgba(0, 0, 0, 0));
  image->SetPixel32(4, 3, Rgba(200, 10, 10, 0));
  image->SetPixel32(2, 1, Rgba(1, 2, 3, 1));

  testing::TempFolder folder;
  SdlImageCodec codec;
  const std::string png = (folder / "sprite.png").string();
  ASSERT_TRUE(codec.EncodePngFile(*image, png));
  std::ostringstream out, err;
  ASSERT_EQ(RunConvertCommand({"--pixel-art", png, "--out", (folder / "sprite.csv").string()}, codec, out, err),
            0)
      << err.str();
  EXPECT_NE(out.str().find("5 x 4 cells, 5 colors, pixel for pixel"), std::string::npos) << out.str();

  PictureInformation picture{ReadWholeFile(folder / "sprite.csv").bytes};
  ASSERT_TRUE(picture.LoadPictureFile()) << picture.invalidReason;
  EXPECT_EQ(picture.Id(), "sprite");
  ASSERT_EQ(picture.XCells(), 5);
  ASSERT_EQ(picture.YCells(), 4);
  EXPECT_EQ(picture.Colors().size(), 5u);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      const uint32_t pixel = image->GetPixel32(x, y);
      const int n = picture.ColorNumbers()[size_t(y)][size_t(x)];
      if ((pixel >> 24) == 0) {
        EXPECT_EQ(n, -1) << x << "," << y;
      } else {
        ASSERT_GE(n, 0) << x << "," << y;
        EXPECT_EQ(picture.Colors()[size_t(n)].ToRGBA32(), pixel | 0xff000000u) << x << "," << y;
      }
    }
  }
  // The palette reads like the image, from its top row: the top-left pixel is color 1.
  EXPECT_EQ(picture.ColorNumbers()[3][0], 0);
}

TEST(PixelArtImport, ImagesBeyondThePictureLimitsAreRefusedWithTheReason) {
  const TexturePtr transparent = MakeTexture(3, 3);
  struct Case {
    TexturePtr image;
    const char* says;
  };
  const Case cases[] = {
      {Distinct(501, 2, 1), "at most 500 pixels a side"},
      {Distinct(2, 501, 1), "at most 500 pixels a side"},
      {Distinct(65, 64, 4097), "more than 4096 colors"},
      {transparent, "every pixel of the image is transparent"},
  };
  for (const Case& c : cases) {
    const PixelArt art = PixelArtImport::Convert(*c.image);
    EXPECT_FALSE(art.ok) << c.says;
    EXPECT_NE(art.error.find(c.says), std::string::npos) << art.error;
    EXPECT_TRUE(art.palette.empty());
  }
  // The limits themselves are pixel art.
  EXPECT_TRUE(PixelArtImport::Convert(*Distinct(500, 500, 4096)).ok);

  // The command says so and writes nothing; sampling options do not mix with it.
  testing::TempFolder folder;
  SdlImageCodec codec;
  const std::string png = (folder / "wide.png").string();
  ASSERT_TRUE(codec.EncodePngFile(*Distinct(501, 2, 1), png));
  std::ostringstream out, err;
  EXPECT_EQ(RunConvertCommand({"--pixel-art", png}, codec, out, err), 1);
  EXPECT_NE(err.str().find("at most 500 pixels a side"), std::string::npos) << err.str();
  EXPECT_EQ(RunConvertCommand({"--pixel-art", png, "--size", "40"}, codec, out, err), 2);
  EXPECT_NE(err.str().find("--size does not apply to --pixel-art"), std::string::npos) << err.str();
  EXPECT_FALSE(FileExists("wide.csv"));
}

TEST(PixelArtImport, TheCreateScreenOffersItForSmallImagesOfFewColors) {
  struct Case {
    int w, h, colors;
    bool offered;
  };
  for (const Case c : {Case{128, 128, 64, true}, Case{16, 16, 1, true}, Case{129, 100, 2, false},
                       Case{100, 129, 2, false}, Case{128, 128, 65, false}}) {
    EXPECT_EQ(PixelArtImport::LooksLikePixelArt(*Distinct(c.w, c.h, c.colors)), c.offered)
        << c.w << " x " << c.h << ", " << c.colors << " colors";
  }
  // Transparent pixels count for no color.
  TexturePtr sparse = MakeTexture(64, 64);
  for (int i = 0; i < 64; ++i) sparse->SetPixel32(i, i, Rgba(i * 4, 0, 0));
  EXPECT_TRUE(PixelArtImport::LooksLikePixelArt(*sparse));
  EXPECT_FALSE(PixelArtImport::LooksLikePixelArt(*MakeTexture(8, 8)));
}

}  // namespace
}  // namespace tinto
