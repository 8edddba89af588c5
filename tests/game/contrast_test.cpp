// Numbers players must read: every swatch's number and every cell's number
// of every picture in the catalog reads at 4.5:1 or better on what is under
// it, on the coloring screen as the game builds it. And the pick itself: of
// black and white, the one with the higher contrast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/color_list_item.h"
#include "model/catalog.h"
#include "model/picture_information.h"
#include "model/texture_controller.h"
#include "platform/core/color.h"
#include "platform/ui/text.h"
#include "tests/support/coloring_screen_world.h"

namespace tinto {
namespace {

TEST(Contrast, RatiosAndThePickOfTheReadableColor) {
  EXPECT_NEAR(ContrastRatio(Color::Black(), Color::White()), 21.0f, 1e-3f);
  EXPECT_NEAR(ContrastRatio(Color::White(), Color::White()), 1.0f, 1e-6f);
  // The swatch the fault was found on: white on it reads at 2.19:1.
  const Color gray = Color::RGBA8(0xac, 0xb0, 0xaf);
  EXPECT_NEAR(ContrastRatio(Color::White(), gray), 2.19f, 0.01f);
  EXPECT_EQ(ReadableOn(gray), Color::Black());
  EXPECT_EQ(ReadableOn(Color::RGBA8(30, 60, 200)), Color::White());
  // Near the crossing either is as good, and neither is below 4.5.
  const Color middle = Color::RGBA8(118, 118, 118);
  EXPECT_GE(ContrastRatio(ReadableOn(middle), middle), 4.5f);
}

TEST(Contrast, EveryNumberOfTheCatalogReadsAtLeastFourAndAHalfToOne) {
  const Catalog catalog = LoadCatalog(CatalogPathIn(std::string(TINTO_SOURCE_DIR) + "/content"));
  ASSERT_TRUE(catalog.ok);
  ColoringScreenWorld world({});
  ColorListItem* swatch = world.screen.swatchTemplate->GetComponent<ColorListItem>();
  ASSERT_NE(swatch, nullptr);
  const GameController& gc = *world.gc;
  int palettes = 0;
  int colors = 0;
  for (const CategoryInfo& category : catalog.categories) {
    for (const std::string& file : category.pictureFiles) {
      PictureInformation picture(file);
      ASSERT_TRUE(picture.LoadPictureFile()) << picture.invalidReason;
      ++palettes;
      for (const Color& color : picture.Colors()) {
        ++colors;
        swatch->Setup(color, 0);
        const Color swatchNumber = swatch->colorNumberText->color;
        EXPECT_GE(ContrastRatio(swatchNumber, color.WithAlpha(1.0f)), 4.5f) << picture.Id();
        // The cell, plain and under the selection's film.
        for (const Color cell : {TextureController::ShownGray(color, gc.tuning().grayscaleColorAlpha),
                                 TextureController::ShownGray(color, gc.tuning().grayscaleColorAlpha,
                                                              gc.tuning().selectionColorAlpha)}) {
          EXPECT_GE(ContrastRatio(gc.numbers().TextColor(), cell), 4.5f) << picture.Id();
        }
      }
    }
  }
  EXPECT_GE(palettes, 750);
  EXPECT_GT(colors, palettes);
}

}  // namespace
}  // namespace tinto
