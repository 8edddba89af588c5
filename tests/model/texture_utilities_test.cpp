// The picture file writer, the palette item merge and the two color distances.
#include "model/texture_utilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/test_host.h"
#include "tests/model/scratch_folder.h"

namespace tinto {
namespace {

// The 3 x 2 picture with one blank cell and two colors.
std::vector<PaletteItem> ExamplePalette() {
  // The blank entry sits in the middle on purpose, because it has no number of its own in the file
  // and the dark entry after it must move from index 2 to 1. The cells are light (0,0) and (1,0),
  // blank (0,1), dark (2,0), (1,1) and (2,1).
  PaletteItem light(Color::RGBA8(240, 240, 240));
  light.AddCoords(0, 0);
  light.AddCoords(1, 0);
  PaletteItem blank(Color::Clear(), 0, 1);
  PaletteItem dark(Color::RGBA8(32, 64, 128));
  // The two lists pair up by position, so the cells added are (2,0), (1,1) and (2,1).
  dark.AddCoords({2, 1, 2}, {0, 1, 1});
  return {light, blank, dark};
}

// After the name and the two flag lines come the width and height, one line of entry numbers per
// row starting at y = 0, and then one color line per entry that is not blank. Channels are
// fractions with seven digits, so 240 gives 240 / 255 = 0.9411765. No line break follows the last
// color.
constexpr const char* kExampleText =
    "1\nexample\nFalse,0\nFalse,0\n3,2\n0,0,1\n-1,1,1\n"
    "0.9411765,0.9411765,0.9411765\n0.1254902,0.2509804,0.5019608";

TEST(PictureFileWriter, WritesTheExamplePictureAndReplacesAnOlderFile) {
  ScratchFolder folder;
  const auto target = folder.path() / "nested" / "example.csv";
  std::filesystem::create_directories(target.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the old text is on disk
  // before the export starts.
  std::ofstream(target) << "an older, longer file that must disappear completely\n\n\n";

  // The 1 after the two strings is the index of the blank entry. The 7 and 9 follow flags that are
  // false, so the text must show 0 in their place.
  const std::string text = TextureUtilities::ExportTextureToFile(
      "example", 3, 2, ExamplePalette(), (folder.path() / "nested").string(), "", 1, false, 7,
      false, 9);
  EXPECT_EQ(text, kExampleText);
  EXPECT_EQ(ReadText(target), kExampleText);
  // A leftover .tmp file beside the target would mean the export did not tidy up after writing.
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".tmp"));
}

TEST(PictureFileWriter, CreatesTheFolderAndUsesTheFileName) {
  ScratchFolder folder;
  PaletteItem only(Color(1, 0, 0), 0, 0);
  // Nobody creates CustomPictures beforehand, so the export has to. The name inside the text stays
  // custom_3 while the file on disk is named.csv. With -1 no entry is blank, and true flags let
  // their numbers 40 and 5 through.
  const std::string text = TextureUtilities::ExportTextureToFile(
      "custom_3", 1, 1, {only}, (folder.path() / "CustomPictures").string(), "named", -1, true, 40,
      true, 5);
  EXPECT_EQ(text, "1\ncustom_3\nTrue,40\nTrue,5\n1,1\n0\n1,0,0");
  EXPECT_EQ(ReadText(folder.path() / "CustomPictures" / "named.csv"), text);
}

TEST(PictureFileWriter, NumbersEntriesAroundTheBlankOne) {
  // Entry 0 keeps 0, the blank entry 1 becomes -1, entries after it move down.
  std::vector<PaletteItem> palette{PaletteItem(Color(0, 0, 0), 0, 0),
                                   PaletteItem(Color(1, 1, 1), 1, 0),
                                   PaletteItem(Color(0.5f, 0.25f, 1), 2, 0),
                                   PaletteItem(Color(1, 0, 0), 3, 0)};
  EXPECT_EQ(TextureUtilities::BuildPictureFileText("n", 4, 1, palette, 1, false, 0, false, 0),
            "1\nn\nFalse,0\nFalse,0\n4,1\n0,-1,1,2\n0,0,0\n0.5,0.25,1\n1,0,0");
  // Without a blank entry every entry keeps its index, and unset cells read 0.
  const std::string head = "1\nn\nFalse,0\nFalse,0\n5,1\n0,1,2,3,0\n0,0,0\n1,1,1\n";
  // White is an ordinary color here, since only the index marks an entry as blank. The fifth cell
  // belongs to no entry. Only the text up to the second color is compared.
  EXPECT_EQ(TextureUtilities::BuildPictureFileText("n", 5, 1, palette, -1, false, 0, false, 0)
                .substr(0, head.size()),
            head);
}

TEST(PictureFileWriter, IgnoresCellsOutsideTheGrid) {
  PaletteItem item(Color(0, 0, 1));
  // The pairs are (0,0), (2,0), (-1,0) and (0,5). Only the first lies in the 1 x 1 grid, and the
  // others must neither fail nor spill into another cell.
  item.AddCoords({0, 2, -1, 0}, {0, 0, 0, 5});
  EXPECT_EQ(TextureUtilities::BuildPictureFileText("o", 1, 1, {item}, -1, false, 0, false, 0),
            "1\no\nFalse,0\nFalse,0\n1,1\n0\n0,0,1");
}

TEST(PictureFileWriter, WritesTinyChannelsWithAnExponentAndAPoint) {
  PaletteItem item(Color(1.5e-05f, 0.1f, 1.0f / 3.0f), 0, 0);
  const std::string text =
      TextureUtilities::BuildPictureFileText("e", 1, 1, {item}, -1, false, 0, false, 0);
  // The color line is the last one, so everything after the final line break is the entry's three
  // channels. One third shows the cut to seven digits.
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), "1.5E-05,0.1,0.3333333");
}

TEST(ScaleForTexture, FitsTheAspectRatioIntoASquare) {
  TestHost t;
  Node* element = t.root()->CreateChild("preview");
  // Each side is divided by the longer one: 40 x 20 gives 1 and 20 / 40 = 0.5.
  TextureUtilities::ScaleForTexture(Texture(40, 20), element);
  EXPECT_EQ(element->localScale, Vec3(1.0f, 0.5f, 1.0f));
  TextureUtilities::ScaleForTexture(Texture(30, 60), element);
  EXPECT_EQ(element->localScale, Vec3(0.5f, 1.0f, 1.0f));
  TextureUtilities::ScaleForTexture(Texture(8, 8), element);
  EXPECT_EQ(element->localScale, Vec3(1.0f, 1.0f, 1.0f));
  Texture released(10, 5);
  released.Destroy();
  TextureUtilities::ScaleForTexture(released, element);  // no size: left as it was
  EXPECT_EQ(element->localScale, Vec3(1.0f, 1.0f, 1.0f));
  // A missing element must be tolerated, and getting past this call is the whole check.
  TextureUtilities::ScaleForTexture(Texture(4, 2), nullptr);
}

TEST(PaletteItem, MergeWeighsColorsByCellCountAndKeepsInputs) {
  PaletteItem a(Color(1, 0, 0));
  a.AddCoords({0, 1, 2}, {0, 0, 0});
  PaletteItem b(Color(0, 0, 1), 5, 6);
  // The static Merge returns a new item, whereas the member Merge used below changes the item it
  // is called on. Three red cells against one blue give red 3 / 4 and blue 1 / 4.
  const PaletteItem merged = PaletteItem::Merge(a, b);
  EXPECT_FLOAT_EQ(merged.color.r, 0.75f);
  EXPECT_FLOAT_EQ(merged.color.b, 0.25f);
  EXPECT_EQ(merged.color.a, 1.0f);
  EXPECT_EQ(merged.xCoords, (std::vector<int>{0, 1, 2, 5}));
  EXPECT_EQ(merged.yCoords, (std::vector<int>{0, 0, 0, 6}));
  EXPECT_EQ(a.CellCount(), 3);
  EXPECT_EQ(b.CellCount(), 1);

  // Neither item has a cell, so the weights add up to zero. The color must stay as it was instead
  // of becoming the result of a division by zero.
  PaletteItem empty(Color(0.2f, 0.4f, 0.6f));
  empty.Merge(PaletteItem(Color(1, 1, 1)));
  EXPECT_EQ(empty.color, Color(0.2f, 0.4f, 0.6f));
}

TEST(ColorDistance, LabScaleMatchesTheQuotedFigures) {
  float l = 0, a = 0, b = 0;
  TextureUtilities::RGBToLAB(Color::Black(), l, a, b);
  EXPECT_NEAR(l, 0.0f, 1e-4f);
  TextureUtilities::RGBToLAB(Color::White(), l, a, b);
  // White has lightness 100 on the usual Lab scale but about 8.99 on this one, so thresholds meant
  // for the usual scale do not carry over.
  EXPECT_NEAR(l, 8.99f, 0.01f);
  EXPECT_NEAR(TextureUtilities::GetColorDiff(Color::Black(), Color::White()), 8.99f, 0.01f);
  EXPECT_NEAR(TextureUtilities::GetColorDiff(Color(1, 0, 0), Color(0, 1, 0)), 23.2f, 0.05f);
  // The two colors differ only in alpha, which must not count.
  EXPECT_EQ(TextureUtilities::GetColorDiff(Color(0.3f, 0.6f, 0.1f), Color(0.3f, 0.6f, 0.1f, 0)),
            0.0f);
  // Both branches of each helper.
  EXPECT_NEAR(TextureUtilities::RGBToXYZHelper(0.04f), 0.04f / 12.92f, 1e-7f);
  // 0.04 takes the straight line division, while 0.5 takes the power curve: ((0.5 + 0.055) /
  // 1.055) ^ 2.4 is about 0.214.
  EXPECT_NEAR(TextureUtilities::RGBToXYZHelper(0.5f), 0.2140411f, 1e-6f);
  // 0.008 is small enough for the linear formula. 0.125 takes the cube root, which is exactly 0.5.
  EXPECT_NEAR(TextureUtilities::XYZToLABHelper(0.008f), 7.787f * 0.008f + 0.13793103f, 1e-6f);
  EXPECT_NEAR(TextureUtilities::XYZToLABHelper(0.125f), 0.5f, 1e-6f);
}

TEST(ColorDistance, RgbDistanceIgnoresAlpha) {
  // Counting alpha would give the square root of 4 instead of 3.
  EXPECT_FLOAT_EQ(TextureUtilities::GetColorDiff2(Color(0, 0, 0, 1), Color(1, 1, 1, 0)),
                  std::sqrt(3.0f));
  // The channel differences 0.3, 0.4 and 0 make a 3-4-5 triangle, hence 0.5.
  EXPECT_FLOAT_EQ(TextureUtilities::GetColorDiff2(Color(0.2f, 0.5f, 0.5f), Color(0.5f, 0.1f, 0.5f)),
                  0.5f);
}

}  // namespace
}  // namespace tinto
