// The contact sheet, the UI icons and the emoji index.
#include <gtest/gtest.h>

#include "model/texture_utilities.h"
#include "tools/catalog/contact_sheet.h"
#include "tools/catalog/emoji_index.h"
#include "tools/catalog/icons.h"

namespace tinto::catalog {
namespace {

// A 2 x 2 picture: red bottom-left, blue top-right, the rest blank.
std::string TwoCellPicture() {
  std::vector<PaletteItem> items(3);
  items[0].AddCoords(1, 0);
  items[0].AddCoords(0, 1);
  items[1].color = Color(1, 0, 0);
  items[1].AddCoords(0, 0);
  items[2].color = Color(0, 0, 1);
  items[2].AddCoords(1, 1);
  return TextureUtilities::BuildPictureFileText("two", 2, 2, items, 0, false, 0, false, 0);
}

TEST(ContactSheet, DrawsPicturesUprightOnCardsAndSplitsIntoPages) {
  SheetOptions options;
  options.tile = 60;
  options.columns = 2;
  options.maxHeight = 200;
  const std::vector<SheetSection> sections = {{"ONE", {TwoCellPicture(), TwoCellPicture(), TwoCellPicture()}},
                                              {"TWO", {TwoCellPicture()}}};
  const std::vector<TexturePtr> pages = DrawContactSheets(sections, options);
  // Header + two rows fill the first page; the second header moves on
  // together with its only row.
  ASSERT_EQ(pages.size(), 2u);
  const Texture& page = *pages[0];
  EXPECT_EQ(page.width(), 2 * 60 + 16);
  // First card: its left half of the lower row is red, the upper right blue
  // (the texture's rows go upwards, the card is drawn from the top).
  const int top = page.height() - 1 - (8 + 26);  // texture row of the card's top edge
  const int cell = (60 - 12) / 2;
  const int left = 8 + (60 - 2 * cell) / 2;
  const int cardTop = top - (60 - 2 * cell) / 2;
  EXPECT_EQ(page.GetPixel(left + cell / 2, cardTop - cell - cell / 2), Color(1, 0, 0));
  EXPECT_EQ(page.GetPixel(left + cell + cell / 2, cardTop - cell / 2), Color(0, 0, 1));
  EXPECT_EQ(page.GetPixel(left + cell / 2, cardTop - cell / 2), Color::White());  // blank cell
}

TEST(Icons, GlyphsAreWhiteWithSoftEdgesOnTransparent) {
  const std::vector<GlyphIcon> icons = DrawGlyphIcons(64);
  EXPECT_EQ(icons.size(), 14u);
  for (const GlyphIcon& icon : icons) {
    ASSERT_EQ(icon.texture->width(), 64) << icon.name;
    int opaque = 0, soft = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const Color c = icon.texture->GetPixel(x, y);
        if (c.a == 0.0f) continue;
        EXPECT_EQ(c.WithAlpha(1.0f), Color::White()) << icon.name;
        if (c.a == 1.0f) ++opaque;
        else ++soft;
      }
    EXPECT_GT(opaque, 64 * 64 / 20) << icon.name;  // a real shape, not a speck
    EXPECT_GT(soft, 0) << icon.name;                // anti-aliased edges
    EXPECT_EQ(icon.texture->GetPixel(0, 0).a, 0.0f) << icon.name;
  }
}

TEST(Icons, AnEmojiIsCroppedAndScaledIntoTheIconWithAMargin) {
  Texture emoji(16, 16);
  for (int y = 4; y < 12; ++y)
    for (int x = 6; x < 10; ++x) emoji.SetPixel(x, y, Color(0, 0.8f, 0.2f));
  const TexturePtr icon = ScaleEmojiIcon(emoji, 64);
  ASSERT_EQ(icon->width(), 64);
  // The 4 x 8 drawing grows to fill the height, centered, and nothing of it
  // (its soft rim included) touches the icon's border.
  EXPECT_EQ(icon->GetPixel(32, 12).a, 1.0f);
  EXPECT_EQ(icon->GetPixel(32, 52).a, 1.0f);
  EXPECT_EQ(icon->GetPixel(10, 32).a, 0.0f);
  for (int i = 0; i < 64; ++i)
    for (int k : {0, 1, 62, 63}) {
      EXPECT_EQ(icon->GetPixel(i, k).a, 0.0f) << i << "," << k;
      EXPECT_EQ(icon->GetPixel(k, i).a, 0.0f) << k << "," << i;
    }
  const Color middle = icon->GetPixel(32, 32);
  EXPECT_NEAR(middle.g, 0.8f, 0.02f);
  EXPECT_NEAR(middle.r, 0.0f, 0.02f);
}

TEST(EmojiIndex, MapsEveryShortNameWithAGoogleImage) {
  EmojiIndex index;
  std::string error;
  ASSERT_TRUE(index.LoadText(R"([
      {"short_names": ["apple"], "image": "1f34e.png", "has_img_google": true},
      {"short_names": ["+1", "thumbsup"], "image": "1f44d.png", "has_img_google": true},
      {"short_names": ["only_apple"], "image": "1fabf.png", "has_img_google": false}])", error))
      << error;
  EXPECT_EQ(index.size(), 3u);
  EXPECT_NE(index.ImagePath("thumbsup").find("1f44d.png"), std::string::npos);
  EXPECT_EQ(index.ImagePath("only_apple"), "");
  EXPECT_EQ(index.ImagePath("pear"), "");

  EXPECT_FALSE(index.LoadText("{broken", error));
  EXPECT_FALSE(index.LoadText("[]", error));
  EXPECT_FALSE(index.Load("/nonexistent/folder", error));
  EXPECT_NE(error.find("emoji.json"), std::string::npos);
}

}  // namespace
}  // namespace tinto::catalog
