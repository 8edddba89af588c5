// The cell numbers: which cells get a number, where each digit goes, the
// visible range, the plain-text fallback, and the size threshold and fade
// of numbers and grid lines on the coloring screen.
#include "game/color_numbers_text.h"

#include <gtest/gtest.h>

#include "tests/game/color_numbers_fixture.h"
#include "platform/ui/alpha_group.h"

namespace tinto {
namespace {

using testing::ColoringScreenFixture;
using testing::DigitFont;
using testing::DrawnDigit;
using testing::DrawnDigits;
using testing::PictureText;

constexpr float kCell = 120.0f;
constexpr float kEps = 1e-3f;

// A 4 x 2 picture, rows bottom up: a blank cell, one-digit and two-digit numbers.
const std::vector<std::vector<int>> kRows = {{0, -1, 9, 11}, {3, 10, 0, 1}};

class NumbersElement : public ::testing::Test {
 protected:
  NumbersElement() : picture(PictureText(kRows, 12)) {
    numbers = t.root()->CreateChild("numbers")->AddComponent<ColorNumbersText>();
    numbers->font = &font;
    numbers->PictureInfo = &picture;
    numbers->CellSize = kCell;
    SetRange(0, 0, 3, 1);
  }

  void SetRange(int startX, int startY, int endX, int endY) {
    numbers->StartX = startX;
    numbers->StartY = startY;
    numbers->EndX = endX;
    numbers->EndY = endY;
    numbers->SetVerticesDirty();
  }

  std::vector<DrawnDigit> Build() {
    numbers->OnPopulateMesh();
    return DrawnDigits(numbers->geometry());
  }

  // The digits drawn around the center of cell (x, y), left to right.
  std::vector<DrawnDigit> DigitsInCell(const std::vector<DrawnDigit>& all, int x, int y) const {
    const float cx = float(x - numbers->StartX) * kCell;
    const float cy = float(y - numbers->EndY) * kCell;
    std::vector<DrawnDigit> out;
    for (const DrawnDigit& d : all) {
      if (std::abs(d.centerX() - cx) < kCell / 2 && std::abs(d.centerY() - cy) < kCell / 2) {
        out.push_back(d);
      }
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.left < b.left; });
    return out;
  }

  static float Width(int digit) { return 20.0f + 2.0f * float(digit); }

  DigitFont font;
  PictureInformation picture;
  TestHost t;
  ColorNumbersText* numbers = nullptr;
};

TEST(ColorNumbersDigits, LeastSignificantFirst) {
  struct Case { int number; std::vector<int> digits; };
  for (const Case& c : std::vector<Case>{{0, {0}}, {7, {7}}, {10, {0, 1}}, {120, {0, 2, 1}},
                                         {2147483647, {7, 4, 6, 3, 8, 4, 7, 4, 1, 2}}}) {
    ColorNumbersText::Digits digits{};
    const int count = ColorNumbersText::GetDigits(c.number, digits);
    EXPECT_EQ(std::vector<int>(digits.begin(), digits.begin() + count), c.digits) << c.number;
  }
}

TEST_F(NumbersElement, NumberIsTheColorPlusOneUntilTheCellIsColored) {
  EXPECT_EQ(numbers->GetNumber(0, 0), 1);
  EXPECT_EQ(numbers->GetNumber(1, 0), 0);  // blank
  EXPECT_EQ(numbers->GetNumber(3, 0), 12);
  EXPECT_EQ(numbers->GetNumber(9, 9), 0);  // outside the picture
  picture.Progress()[0][0] = -1;
  EXPECT_EQ(numbers->GetNumber(0, 0), 0);
  EXPECT_EQ(numbers->GetNumber(2, 0), 10);  // started, not colored
}

TEST_F(NumbersElement, OneDigitNumbersSitOnTheirCellCenters) {
  const std::vector<DrawnDigit> all = Build();
  ASSERT_TRUE(numbers->hasCustomGeometry());
  struct Case { int x, y, digit; };
  for (const Case& c : std::vector<Case>{{0, 0, 1}, {0, 1, 4}, {2, 1, 1}, {3, 1, 2}}) {
    const std::vector<DrawnDigit> cell = DigitsInCell(all, c.x, c.y);
    ASSERT_EQ(cell.size(), 1u) << c.x << "," << c.y;
    EXPECT_EQ(cell[0].digit, c.digit);
    EXPECT_NEAR(cell[0].centerX(), float(c.x) * kCell, kEps);
    EXPECT_NEAR(cell[0].centerY(), float(c.y - 1) * kCell, kEps);
    EXPECT_NEAR(cell[0].right - cell[0].left, Width(c.digit), kEps);
    EXPECT_NEAR(cell[0].top - cell[0].bottom, 50.0f, kEps);
  }
  EXPECT_TRUE(DigitsInCell(all, 1, 0).empty());  // the blank cell
}

TEST_F(NumbersElement, LongerNumbersAreCenteredAsAWholeWithTheLetterSpacing) {
  for (float spacing : {0.0f, 14.0f}) {
    numbers->LetterSpacing = spacing;
    const std::vector<DrawnDigit> all = Build();
    struct Case { int x, y; std::vector<int> digits; };
    for (const Case& c : std::vector<Case>{{2, 0, {1, 0}}, {3, 0, {1, 2}}, {1, 1, {1, 1}}}) {
      const std::vector<DrawnDigit> cell = DigitsInCell(all, c.x, c.y);
      ASSERT_EQ(cell.size(), c.digits.size()) << c.x << "," << c.y;
      for (size_t k = 0; k < cell.size(); ++k) {
        EXPECT_EQ(cell[k].digit, c.digits[k]);
        EXPECT_NEAR(cell[k].centerY(), float(c.y - 1) * kCell, kEps);
      }
      EXPECT_NEAR(cell[1].left - cell[0].right, spacing, kEps) << spacing;
      EXPECT_NEAR(0.5f * (cell.front().left + cell.back().right), float(c.x) * kCell, kEps)
          << "number at " << c.x << "," << c.y << " with spacing " << spacing;
    }
  }
}

TEST_F(NumbersElement, OnlyTheRangeIsBuiltAndColoredCellsDropOut) {
  SetRange(2, 0, 3, 0);  // the bottom row's right half: 10 and 12
  std::vector<DrawnDigit> all = Build();
  EXPECT_EQ(all.size(), 4u);
  // The element's origin is the center of the range's top-left cell.
  EXPECT_EQ(DigitsInCell(all, 2, 0).size(), 2u);

  picture.Progress()[0][3] = -1;  // 12 colored correctly
  all = Build();
  EXPECT_EQ(all.size(), 2u);
  EXPECT_TRUE(DigitsInCell(all, 3, 0).empty());

  SetRange(0, 0, -1, -1);
  EXPECT_TRUE(Build().empty());
  EXPECT_TRUE(numbers->hasCustomGeometry());
}

TEST_F(NumbersElement, SpaceWithOrWithoutAQuadFindsTheSameDigits) {
  const std::vector<DrawnDigit> withoutSpace = Build();
  font.spaceHasQuad = true;
  const std::vector<DrawnDigit> withSpace = Build();
  ASSERT_EQ(withSpace.size(), withoutSpace.size());
  for (size_t i = 0; i < withSpace.size(); ++i) {
    EXPECT_EQ(withSpace[i].digit, withoutSpace[i].digit);
    EXPECT_NEAR(withSpace[i].centerX(), withoutSpace[i].centerX(), kEps);
  }
}

TEST_F(NumbersElement, WithoutDigitGlyphsOrPictureThePlainTextShows) {
  Build();
  ASSERT_TRUE(numbers->hasCustomGeometry());
  DigitFont noDigits;
  noDigits.empty = true;
  numbers->font = &noDigits;
  Build();
  EXPECT_FALSE(numbers->hasCustomGeometry());

  numbers->font = &font;
  numbers->PictureInfo = nullptr;
  Build();
  EXPECT_FALSE(numbers->hasCustomGeometry());
  // The ordinary layout of " 0123456789": the ten digits, no space quad.
  EXPECT_EQ(numbers->geometry().vertices.size(), 60u);
}

TEST_F(NumbersElement, RebuildsOncePerFrameOnlyAfterBeingMarkedDirty) {
  t.Frames(1);
  const uint64_t built = numbers->geometryVersion();
  EXPECT_FALSE(numbers->verticesDirty());
  t.Frames(2);
  EXPECT_EQ(numbers->geometryVersion(), built);
  SetRange(0, 0, 0, 0);
  SetRange(0, 0, 1, 1);
  t.Frames(1);
  EXPECT_EQ(numbers->geometryVersion(), built + 1);
  EXPECT_EQ(DrawnDigits(numbers->geometry()).size(), 4u);  // 1, 4, 1, 1
}

// ---- on the coloring screen

// A 20 x 20 picture in the 1000-unit area opens at a third of the full size:
// cells are 40 units at zoom 1 and the full 120 at zoom 3.
class ScreenNumbers : public ::testing::Test {
 protected:
  ScreenNumbers() : screen(testing::DiagonalPicture(20, 9)) {}
  ColoringScreenFixture screen;
};

TEST_F(ScreenNumbers, NumbersAndGridFadeInTogetherAboveTheThreshold) {
  struct Case { float zoom; bool numbered; float alpha; };
  // Cell size = 40 * zoom; alpha = (cell - 40) / 64.
  for (const Case& c : std::vector<Case>{{0.99f, false, 0.0f}, {1.0f, true, 0.0f},
                                         {1.4f, true, 0.25f}, {2.6f, true, 1.0f},
                                         {3.0f, true, 1.0f}}) {
    screen.Zoom(c.zoom);
    ColorNumbersText& n = screen.numbers();
    EXPECT_EQ(n.EndX >= n.StartX, c.numbered) << c.zoom;
    EXPECT_NEAR(n.color.a, c.alpha, 1e-4) << c.zoom;
    EXPECT_NEAR(screen.game->GridLines()->alpha, c.alpha, 1e-4) << c.zoom;
  }
  screen.Zoom(0.9f);
  screen.numbers().OnPopulateMesh();
  EXPECT_TRUE(screen.numbers().geometry().vertices.empty());
}

TEST_F(ScreenNumbers, PanningLimitsTheNumbersToTheVisibleColumnsAndRows) {
  // At zoom 3 the picture is 2400 units wide: 700 hidden on each side.
  screen.Zoom(3.0f);
  ColorNumbersText& n = screen.numbers();
  EXPECT_EQ((std::vector<int>{n.StartX, n.StartY, n.EndX, n.EndY}),
            (std::vector<int>{5, 5, 14, 14}));
  // 300 to the left and 250 up: columns 8 to 16 and rows 3 to 12 show, cut ones included.
  screen.content->rect.anchoredPosition = {-300.0f, 250.0f};
  screen.game->numbers().UpdateNumbers();
  EXPECT_EQ((std::vector<int>{n.StartX, n.StartY, n.EndX, n.EndY}),
            (std::vector<int>{8, 3, 16, 12}));

  // Every drawn digit is on a visible cell, and every visible cell has one.
  screen.host.Frames(1);
  const std::vector<DrawnDigit> drawn = DrawnDigits(n.geometry());
  EXPECT_EQ(drawn.size(), 9u * 10u);
  for (const DrawnDigit& d : drawn) {
    const Vec2 world = n.node()->rect.LocalToWorld({d.centerX(), d.centerY()});
    const Rect area = screen.scroll->RectT().WorldRect();
    const float cell = 120.0f;  // on screen at zoom 3
    EXPECT_GT(world.x, area.xMin() - cell / 2);
    EXPECT_LT(world.x, area.xMax() + cell / 2);
    EXPECT_GT(world.y, area.yMin() - cell / 2);
    EXPECT_LT(world.y, area.yMax() + cell / 2);
  }
  // The element sits on the center of cell (8, 12).
  const Vec2 origin = n.node()->rect.LocalToWorld({0.0f, 0.0f});
  const Vec2 expected = screen.ScreenOfCell(8, 12);
  EXPECT_NEAR(origin.x, expected.x, 0.01f);
  EXPECT_NEAR(origin.y, expected.y, 0.01f);
}

TEST_F(ScreenNumbers, ColoringACellRemovesItsNumberAtOnceAWrongColorKeepsIt) {
  screen.Zoom(3.0f);
  screen.host.Frames(1);
  const size_t before = DrawnDigits(screen.numbers().geometry()).size();
  // Cell (10, 10) has color 2; color 5 is wrong there.
  screen.game->ColorCell(10, 10, 5);
  screen.host.Frames(1);
  EXPECT_EQ(DrawnDigits(screen.numbers().geometry()).size(), before);
  screen.game->ColorCell(10, 10, 2);
  screen.host.Frames(1);
  EXPECT_EQ(DrawnDigits(screen.numbers().geometry()).size(), before - 1);
  EXPECT_EQ(screen.numbers().GetNumber(10, 10), 0);
}

// A fill holds the numbers while it colors; a fill inside another (finishing
// a picture from a power-up) must not let them rebuild before the outer one ends.
TEST_F(ScreenNumbers, HeldNumbersRebuildOnceTheLastHoldEnds) {
  screen.Zoom(3.0f);
  screen.host.Frames(1);
  const size_t before = DrawnDigits(screen.numbers().geometry()).size();
  NumbersAndMagnifier& parts = screen.game->numbers();
  parts.HoldUpdates();
  parts.HoldUpdates();
  screen.game->ColorCell(10, 10, 2);
  screen.host.Frames(1);
  EXPECT_EQ(DrawnDigits(screen.numbers().geometry()).size(), before);
  parts.ReleaseUpdates();
  screen.host.Frames(1);
  EXPECT_EQ(DrawnDigits(screen.numbers().geometry()).size(), before);
  parts.ReleaseUpdates();
  screen.host.Frames(1);
  EXPECT_EQ(DrawnDigits(screen.numbers().geometry()).size(), before - 1);
}

}  // namespace
}  // namespace tinto
