// Picture textures pixel by pixel, and the preview cache.
#include "model/texture_controller.h"

#include <gtest/gtest.h>

namespace tinto {
namespace {

// 3 x 2 with one blank cell: row 0 is "0,1,2", row 1 is "-1,1,0".
// Palette: black (gray 0), white (gray 1), pure red.
constexpr const char* kPicture =
    "1\npic\nFalse,0\nFalse,0\n3,2\n0,1,2\n-1,1,0\n0,0,0\n1,1,1\n1,0,0";
constexpr const char* kNoBlanks = "1\nfull\nFalse,0\nFalse,0\n2,1\n0,1\n0,0,0\n0,0,1";

uint32_t Rgba(float r, float g, float b, float a) { return Color(r, g, b, a).ToRGBA32(); }

TEST(PictureTextures, GrayscaleBaseLightensTowardWhiteAndHidesBlanks) {
  PictureInformation pic(kPicture);
  const TexturePtr t = TextureController::GenerateGrayscaleTexture(pic, 0.4f, false);
  ASSERT_EQ(t->width(), 3);
  ASSERT_EQ(t->height(), 2);
  EXPECT_EQ(t->filterMode, FilterMode::Point);
  const float red = 0.299f + 0.6f * (1.0f - 0.299f);
  EXPECT_EQ(t->GetPixel32(0, 0), Rgba(0.6f, 0.6f, 0.6f, 1));  // gray 0 shows as 0.6
  EXPECT_EQ(t->GetPixel32(1, 0), Rgba(1, 1, 1, 1));           // gray 1 stays 1
  EXPECT_EQ(t->GetPixel32(2, 0), Rgba(red, red, red, 1));
  EXPECT_EQ(t->GetPixel(0, 1).a, 0.0f);                        // blank: transparent
  EXPECT_EQ(t->GetPixel32(2, 1), Rgba(0.6f, 0.6f, 0.6f, 1));
  EXPECT_GT(t->version(), 1u);
}

TEST(PictureTextures, PreviewShowsProgressButTheBaseDoesNot) {
  PictureInformation pic(kPicture);
  pic.Progress()[0][2] = -1;  // the red cell is colored
  pic.Progress()[0][0] = 1;   // a wrong entry from an old save: averaged with the gray
  const TexturePtr preview = TextureController::GenerateGrayscaleTexture(pic, 1.0f, true);
  EXPECT_EQ(preview->GetPixel32(2, 0), Rgba(1, 0, 0, 1));
  EXPECT_EQ(preview->GetPixel32(0, 0), Rgba(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(preview->GetPixel32(1, 0), Rgba(1, 1, 1, 1));
  const TexturePtr base = TextureController::GenerateGrayscaleTexture(pic, 1.0f, false);
  EXPECT_EQ(base->GetPixel32(2, 0), Rgba(0.299f, 0.299f, 0.299f, 1));
}

TEST(PictureTextures, ColoredLayerShowsColoredCellsAndWrongColorsFaintly) {
  PictureInformation notStarted(kPicture);
  const TexturePtr empty = TextureController::GenerateColoredTexture(notStarted, 0.3f);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(empty->GetPixel32(x, y), 0u);
  EXPECT_FALSE(notStarted.HasProgress());

  PictureInformation pic(kPicture);
  pic.Progress()[0][2] = -1;
  pic.Progress()[1][1] = 2;  // shows red faintly
  const TexturePtr t = TextureController::GenerateColoredTexture(pic, 0.3f);
  EXPECT_EQ(t->GetPixel32(2, 0), Rgba(1, 0, 0, 1));
  EXPECT_EQ(t->GetPixel32(1, 1), Rgba(1, 0, 0, 0.3f));
  EXPECT_EQ(t->GetPixel32(0, 0), 0u);
  EXPECT_EQ(t->GetPixel32(0, 1), 0u);
}

TEST(PictureTextures, MaskAndFinishedPicture) {
  PictureInformation pic(kPicture);
  const TexturePtr mask = TextureController::GenerateMask(pic);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetPixel32(0, 1), 0u);
  EXPECT_EQ(mask->GetPixel32(1, 1), Rgba(1, 1, 1, 1));
  PictureInformation full(kNoBlanks);
  EXPECT_EQ(TextureController::GenerateMask(full), nullptr);

  const TexturePtr done = TextureController::GenerateCompleteTexture(pic);
  EXPECT_EQ(done->GetPixel32(2, 0), Rgba(1, 0, 0, 1));
  EXPECT_EQ(done->GetPixel32(1, 0), Rgba(1, 1, 1, 1));
  EXPECT_EQ(done->GetPixel32(0, 1), 0u);
}

// Color 0's overlay comes with the layers (it is selected as a picture
// opens); the other slots wait for their color's first selection.
TEST(PictureTextures, GameTexturesAreThreePlusASlotPerColor) {
  TextureController controller;
  PictureInformation pic(kPicture);
  const auto layers = controller.LoadGameTextures(pic, 0.4f, 0.5f, 0.3f);
  ASSERT_EQ(layers.size(), 3u + 3u);
  EXPECT_NE(layers[0], nullptr);
  EXPECT_EQ(layers[1]->GetPixel32(0, 0), Rgba(0.6f, 0.6f, 0.6f, 1));
  ASSERT_NE(layers[3], nullptr);
  EXPECT_EQ(layers[4], nullptr);
  EXPECT_EQ(layers[5], nullptr);
  // Each overlay darkens exactly the cells of its color: color 0 is at
  // (0,0) and (2,1), color 2 at (2,0).
  const TexturePtr two = TextureController::GenerateSelectionOverlay(pic, 2, 0.5f);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const bool zero = (x == 0 && y == 0) || (x == 2 && y == 1);
      EXPECT_EQ(layers[3]->GetPixel32(x, y), zero ? Rgba(0, 0, 0, 0.5f) : 0u) << x << "," << y;
      EXPECT_EQ(two->GetPixel32(x, y), x == 2 && y == 0 ? Rgba(0, 0, 0, 0.5f) : 0u) << x << "," << y;
    }
  }
  EXPECT_TRUE(controller.textureCache.empty());

  PictureInformation full(kNoBlanks);
  const auto noMask = controller.LoadGameTextures(full, 0.4f, 0.5f, 0.3f);
  ASSERT_EQ(noMask.size(), 5u);
  EXPECT_EQ(noMask[0], nullptr);
  EXPECT_NE(noMask[1], nullptr);
}

TEST(PictureTextures, UnreadableFileGivesNoGameTexturesAndAnEmptyPreview) {
  // One header promises 4 x 3 with the grid cut short; the other is far
  // larger than any picture and must not size a texture.
  for (const char* text : {"1\nbroken\nFalse,0\nFalse,0\n4,3\n0,1,5,0\n0,0",
                           "1\nhuge\nFalse,0\nFalse,0\n100000,100000\n0\n1,1,1"}) {
    PictureInformation pic(text);
    TextureController controller;
    EXPECT_TRUE(controller.LoadGameTextures(pic, 0.4f, 0.5f, 0.3f).empty()) << text;
    EXPECT_FALSE(pic.isFileLoaded) << text;
    const TexturePtr preview = controller.LoadGrayscale(pic, 0.4f);
    EXPECT_EQ(preview->width(), 0) << text;
    EXPECT_EQ(preview->height(), 0) << text;
  }
}

TEST(PreviewCache, DropsTheLeastRecentlyUsedUnshownPreviewAndNeverOneATileShows) {
  TextureController controller;
  std::vector<std::unique_ptr<PictureInformation>> pics;
  TexturePtr shown;               // p1, held by a tile
  std::weak_ptr<Texture> unheld;  // p2, held by nobody
  for (int i = 0; i < 53; ++i) {
    pics.push_back(std::make_unique<PictureInformation>("1\np" + std::to_string(i) +
                                                        "\nFalse,0\nFalse,0\n1,1\n0\n0,0,0"));
    TexturePtr preview = controller.LoadGrayscale(*pics.back(), 0.4f);
    if (i == 1) shown = preview;
    if (i == 2) unheld = preview;
    if (i == 49) controller.LoadGrayscale(*pics[0], 0.4f);  // a hit makes p0 the newest
  }
  // Fifty previews nobody shows, plus the shown one and the newest, which
  // its caller holds.
  EXPECT_EQ(controller.textureCache.size(), 52u);
  EXPECT_EQ(controller.textureCache.count("p2"), 0u);
  EXPECT_TRUE(unheld.expired());
  EXPECT_FALSE(shown->destroyed());
  EXPECT_EQ(controller.LoadGrayscale(*pics[1], 0.4f), shown);

  // Once the tile lets go, p1 counts again: the next preview drops two.
  shown.reset();
  const TexturePtr done = controller.LoadCompletedTexture(*pics[52]);
  EXPECT_EQ(controller.cachedIds.back(), "p52_completed");
  EXPECT_EQ(controller.LoadCompletedTexture(*pics[52]), done);
  EXPECT_EQ(controller.textureCache.size(), 51u);
  EXPECT_EQ(controller.textureCache.count("p3"), 0u);
  EXPECT_EQ(controller.textureCache.count("p4"), 0u);
  EXPECT_EQ(controller.textureCache.count("p1"), 1u);
}

TEST(PreviewCache, ReloadFlagRebuildsInPlaceAndClears) {
  TextureController controller;
  PictureInformation a(kPicture);
  PictureInformation b(kNoBlanks);
  const TexturePtr old = controller.LoadGrayscale(a, 0.4f);
  controller.LoadGrayscale(b, 0.4f);
  EXPECT_EQ(controller.LoadGrayscale(a, 0.4f), old);  // hit
  controller.LoadGrayscale(b, 0.4f);                  // b is the newest again

  a.Progress()[0][2] = -1;
  a.ReloadGrayscale = true;
  const TexturePtr rebuilt = controller.LoadGrayscale(a, 0.4f);
  EXPECT_NE(rebuilt, old);
  EXPECT_FALSE(a.ReloadGrayscale);
  EXPECT_FALSE(old->destroyed());
  EXPECT_EQ(rebuilt->GetPixel32(2, 0), Rgba(1, 0, 0, 1));
  EXPECT_EQ(controller.textureCache.at("pic"), rebuilt);
  EXPECT_EQ(controller.cachedIds, (std::vector<std::string>{"pic", "full"}));
}

}  // namespace
}  // namespace tinto
