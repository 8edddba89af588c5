// The emoji-to-pixel-art conversion on small hand-made drawings.
#include "tools/catalog/pixel_art.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/picture_information.h"
#include "model/texture_utilities.h"

namespace tinto::catalog {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGreen{0, 0.6f, 0, 1};

void FillRect(Texture& t, int x0, int y0, int w, int h, Color c) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) t.SetPixel(x, y, c);
}

// Options that keep every color, so a test sees the conversion itself.
PixelArtOptions Plain(int longSide) {
  PixelArtOptions options;
  options.longSide = longSide;
  options.minColors = 1;
  options.minCellsPerColor = 1;
  return options;
}

bool HasColor(const PixelArt& art, Color c) {
  return std::any_of(art.palette.begin(), art.palette.end(),
                     [&](Color p) { return DeltaE(p, c) < 1.0f; });
}

TEST(PixelArt, CropsToTheDrawingAndKeepsABlankMargin) {
  Texture image(64, 64);
  FillRect(image, 10, 20, 20, 10, kRed);
  // One source pixel per cell: 20 x 10 cells of drawing plus one on each side.
  const PixelArtResult result = MakePixelArt(image, Plain(22));
  ASSERT_TRUE(result.ok) << result.message;
  const PixelArt& art = result.art;
  ASSERT_EQ(art.width, 22);
  ASSERT_EQ(art.height, 12);
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x) {
      const bool border = x == 0 || y == 0 || x == art.width - 1 || y == art.height - 1;
      EXPECT_EQ(art.At(x, y) < 0, border) << x << "," << y;
    }
  ASSERT_EQ(art.palette.size(), 1u);
  // The drawing's own color, not the converter's 16-level copy of it.
  EXPECT_EQ(art.palette[0], kRed);
}

TEST(PixelArt, ACellTakesTheColorCoveringMostOfItNeverABlend) {
  // Red above, green below, both dotted with blue so that every 2 x 2 block
  // of source holds one blue pixel: an average would give colors the drawing
  // never had, the majority gives plain red and green.
  Texture image(40, 40);
  FillRect(image, 0, 0, 40, 20, kGreen);
  FillRect(image, 0, 20, 40, 20, kRed);
  for (int y = 1; y < 40; y += 2)
    for (int x = 1; x < 40; x += 2) image.SetPixel(x, y, kBlue);
  PixelArtOptions options = Plain(20);
  options.margin = 0;
  const PixelArtResult result = MakePixelArt(image, options);
  ASSERT_TRUE(result.ok);
  const PixelArt& art = result.art;
  ASSERT_EQ(art.palette.size(), 2u);
  EXPECT_TRUE(HasColor(art, kGreen));
  EXPECT_TRUE(HasColor(art, kRed));
  EXPECT_EQ(art.palette[size_t(art.At(5, 15))], kRed);
  EXPECT_EQ(art.palette[size_t(art.At(5, 4))], kGreen);
}

TEST(PixelArt, StraySingleCellsAndHolesTakeTheColorAroundThem) {
  Texture image(30, 30);
  FillRect(image, 0, 0, 30, 30, kGreen);
  FillRect(image, 14, 14, 1, 1, kRed);   // a lone red cell
  FillRect(image, 6, 6, 1, 1, Color::Clear());  // a pin hole
  PixelArtOptions options = Plain(32);
  const PixelArtResult result = MakePixelArt(image, options);
  ASSERT_TRUE(result.ok);
  EXPECT_FALSE(HasColor(result.art, kRed));
  ASSERT_EQ(result.art.palette.size(), 1u);
  // Only the margin is blank.
  EXPECT_EQ(result.art.BlankCount(), 32 * 32 - 30 * 30);
}

TEST(PixelArt, TheFaintRimOfTheDrawingAddsNoColorAndNoCells) {
  Texture image(40, 40);
  FillRect(image, 8, 8, 24, 24, Color(1.0f, 0.9f, 0.0f, 0.3f));  // faint yellow halo
  FillRect(image, 10, 10, 20, 20, kBlue);
  const PixelArtResult result = MakePixelArt(image, Plain(22));
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.art.palette.size(), 1u);
  EXPECT_EQ(result.art.palette[0], kBlue);
  EXPECT_EQ(result.art.width, 22);
}

TEST(PixelArt, AFlatDrawingGetsADarkerRimToReachTheSmallestPalette) {
  // Four flat quadrants: four colors, each on the outline.
  Texture image(40, 40);
  FillRect(image, 0, 0, 20, 20, kRed);
  FillRect(image, 20, 0, 20, 20, kBlue);
  FillRect(image, 0, 20, 20, 20, kWhite);
  FillRect(image, 20, 20, 20, 20, kGreen);
  PixelArtOptions options;
  options.longSide = 42;
  options.minColors = 8;
  const PixelArtResult result = MakePixelArt(image, options);
  ASSERT_TRUE(result.ok) << result.message;
  const PixelArt& art = result.art;
  EXPECT_EQ(art.palette.size(), 8u);
  // The outer ring of the drawing is the shade, the inside keeps the color.
  const Color edge = art.palette[size_t(art.At(1, 10))];
  const Color inside = art.palette[size_t(art.At(10, 10))];
  EXPECT_EQ(inside, kRed);
  EXPECT_NEAR(edge.r, 0.72f, 1e-4f);
  EXPECT_NEAR(edge.g, 0.0f, 1e-4f);
}

TEST(PixelArt, NoTwoColorsLookTheSameEvenWhenThePaletteIsShort) {
  // Flat quadrants, one of them exactly the darker rim shade of another:
  // shading the rim must not add a second swatch of that same red.
  Texture image(40, 40);
  FillRect(image, 0, 0, 20, 20, kRed);
  FillRect(image, 20, 0, 20, 20, Color(0.72f, 0, 0, 1));
  FillRect(image, 0, 20, 20, 20, kWhite);
  FillRect(image, 20, 20, 20, 20, kBlue);
  PixelArtOptions options;
  options.longSide = 42;
  const PixelArtResult result = MakePixelArt(image, options);
  const std::vector<Color>& palette = result.art.palette;
  ASSERT_GE(palette.size(), 5u);
  for (size_t i = 0; i < palette.size(); ++i)
    for (size_t j = i + 1; j < palette.size(); ++j)
      EXPECT_GE(DeltaE(palette[i], palette[j]), 4.0f) << i << " " << j;
}

TEST(PixelArt, FailsClearlyWhenTheDrawingCannotFillThePalette) {
  Texture empty(16, 16);
  EXPECT_FALSE(MakePixelArt(empty, PixelArtOptions()).ok);
  EXPECT_FALSE(MakePixelArt(empty, PixelArtOptions()).message.empty());

  Texture dot(16, 16);
  FillRect(dot, 4, 4, 8, 8, kRed);
  PixelArtOptions options;
  options.longSide = 10;
  const PixelArtResult result = MakePixelArt(dot, options);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("colors"), std::string::npos);
}

TEST(PixelArt, TheWrittenFileReadsBackAsTheSameCells) {
  Texture image(24, 24);
  FillRect(image, 2, 2, 20, 20, kRed);
  FillRect(image, 2, 12, 20, 10, kWhite);
  FillRect(image, 8, 6, 8, 4, kBlue);
  const PixelArtResult result = MakePixelArt(image, Plain(24));
  ASSERT_TRUE(result.ok);
  const PixelArt& art = result.art;
  const std::string text = TextureUtilities::BuildPictureFileText(
      "test_picture", art.width, art.height, art.ToPaletteItems(), art.BlankItemIndex(), false,
      0, false, 0);
  PictureInformation picture(text);
  ASSERT_TRUE(picture.LoadPictureFile());
  ASSERT_EQ(picture.XCells(), art.width);
  ASSERT_EQ(picture.YCells(), art.height);
  ASSERT_EQ(picture.Colors().size(), art.palette.size());
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x) ASSERT_EQ(picture.ColorNumbers()[size_t(y)][size_t(x)], art.At(x, y));
}

// A strip of cells: color i on counts[i] cells, left to right.
PixelArt Strip(const std::vector<Color>& palette, const std::vector<int>& counts) {
  PixelArt art;
  art.palette = palette;
  for (size_t i = 0; i < counts.size(); ++i) art.cells.insert(art.cells.end(), size_t(counts[i]), int(i));
  art.width = static_cast<int>(art.cells.size());
  art.height = 1;
  return art;
}

float ClosestPair(const std::vector<Color>& palette) {
  float closest = 1e9f;
  for (size_t i = 0; i < palette.size(); ++i)
    for (size_t j = i + 1; j < palette.size(); ++j) closest = std::min(closest, DeltaE(palette[i], palette[j]));
  return closest;
}

TEST(PixelArt, NearColorsBecomeTheCommonerOneAndTheRestKeepTheirOrder) {
  const Color nearRed(0.96f, 0.03f, 0.03f, 1.0f);
  ASSERT_LT(DeltaE(kRed, nearRed), kDistinctDeltaE);
  ASSERT_GT(DeltaE(kRed, nearRed), 4.0f);  // the old limit let this pair through
  PixelArtOptions options;
  options.minColors = 1;
  PixelArt art = Strip({kBlue, nearRed, kGreen, kRed}, {2, 3, 2, 5});
  MakeLegible(art, options);
  EXPECT_EQ(art.palette, (std::vector<Color>{kBlue, kGreen, kRed}));
  EXPECT_EQ(art.cells, (std::vector<int>{0, 0, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2}));

  // Down to the smallest palette, one of the pair moves away instead.
  options.minColors = 4;
  art = Strip({kBlue, nearRed, kGreen, kRed}, {2, 3, 2, 5});
  MakeLegible(art, options);
  ASSERT_EQ(art.palette.size(), 4u);
  EXPECT_GE(ClosestPair(art.palette), kDistinctDeltaE);
  EXPECT_EQ(art.palette[3], kRed);  // the commoner one stays as it was
  EXPECT_EQ(art.cells, Strip({kBlue, nearRed, kGreen, kRed}, {2, 3, 2, 5}).cells);
}

TEST(PixelArt, PaleShadesAreDarkenedInOrderAndDarkColorsStay) {
  const Color cream(1.0f, 0.95f, 0.8f, 1.0f);
  const Color sky(0.55f, 0.8f, 1.0f, 1.0f);
  const Color navy(0.1f, 0.15f, 0.4f, 1.0f);
  ASSERT_LT(ShadeContrast(kWhite), kMinShadeContrast);
  ASSERT_LT(ShadeContrast(cream), kMinShadeContrast);
  PixelArtOptions options;
  options.minColors = 1;
  PixelArt art = Strip({navy, sky, cream, kWhite}, {3, 3, 3, 3});
  MakeLegible(art, options);
  ASSERT_EQ(art.palette.size(), 4u);
  EXPECT_EQ(art.palette[0], navy);
  for (const Color& c : art.palette) EXPECT_GE(ShadeContrast(c), kMinShadeContrast);
  EXPECT_GE(ClosestPair(art.palette), kDistinctDeltaE);
  // Lighter stays lighter, and a darkened color keeps its hue.
  EXPECT_LT(GrayOf(art.palette[1]), GrayOf(art.palette[2]));
  EXPECT_LT(GrayOf(art.palette[2]), GrayOf(art.palette[3]));
  EXPECT_NEAR(art.palette[2].g / art.palette[2].r, 0.95f, 1e-4f);
  EXPECT_NEAR(art.palette[2].b / art.palette[2].r, 0.8f, 1e-4f);

  // A picture that is legible already is left exactly as it is.
  const PixelArt legible = Strip({navy, kRed, kGreen, kBlue}, {3, 3, 3, 3});
  art = legible;
  MakeLegible(art, options);
  EXPECT_EQ(art.palette, legible.palette);
  EXPECT_EQ(art.cells, legible.cells);
}

TEST(PixelArt, RotateHueTurnsColorsAndLeavesGrays) {
  struct Case {
    Color in;
    float degrees;
    Color out;
  };
  const Case cases[] = {
      {kRed, 120, {0, 1, 0, 1}},
      {kRed, -120, {0, 0, 1, 1}},
      {{0.5f, 0.5f, 0.5f, 1}, 90, {0.5f, 0.5f, 0.5f, 1}},
      {kWhite, 200, kWhite},
  };
  for (const Case& c : cases) {
    const Color got = RotateHue(c.in, c.degrees);
    EXPECT_NEAR(got.r, c.out.r, 1e-4f);
    EXPECT_NEAR(got.g, c.out.g, 1e-4f);
    EXPECT_NEAR(got.b, c.out.b, 1e-4f);
  }
}

}  // namespace
}  // namespace tinto::catalog
