// The bomb, the magic wand and the search zoom on a small coloring screen:
// stock and cost, the buttons' looks, which cells each colors and in which
// order, the zoom's target, the prizes and the tick rule with the magnifier.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "tests/game/power_ups_fixture.h"

namespace tinto {
namespace {

using testing_support::ColoringScreen;
using testing_support::GridPicture;
using testing_support::Solid;
using Cell = std::pair<int, int>;

std::vector<Cell> Records(PictureInformation& picture) {
  std::vector<Cell> cells;
  for (const ColoredCell& record : picture.PlayerProgress()) cells.emplace_back(record[0], record[1]);
  return cells;
}

std::set<Cell> RecordSet(PictureInformation& picture) {
  const std::vector<Cell> cells = Records(picture);
  return {cells.begin(), cells.end()};
}

TEST(PowerUps, BombColorsADiscColumnByColumnAndKeepsStockWhileLeft) {
  ColoringScreen s({Solid("p", 13, 13)});
  PictureInformation& picture = s.Open("p");
  s.gc->powerUps().Press(PowerUp::Bomb);
  s.TapCell(6, 6);
  EXPECT_EQ(s.ColoredCells(), 69);
  EXPECT_EQ(s.gc->State().bombCount, 2);
  EXPECT_EQ(s.bomb->quantity->text, "2");
  // With bombs left the button goes back to its normal look at once.
  EXPECT_EQ(s.gc->powerUps().Selected(), PowerUp::None);
  EXPECT_FALSE(s.bomb->selected());
  // Columns left to right, rows bottom up: the disc's first column is x = 2,
  // rows 4 to 8.
  const std::vector<Cell> records = Records(picture);
  ASSERT_EQ(records.size(), 69u);
  EXPECT_EQ(records[0], Cell(2, 4));
  EXPECT_EQ(records[4], Cell(2, 8));
  EXPECT_EQ(records.back(), Cell(10, 8));
  // The bomb, then the fill's last paint click: one click, not one per cell.
  EXPECT_EQ(s.Played(), (std::vector<std::string>{"bomb", "paint"}));
}

TEST(PowerUps, BombAtACornerColorsOnlyThePartInsideThePicture) {
  ColoringScreen s({Solid("p", 13, 13)});
  s.Open("p");
  s.gc->powerUps().Press(PowerUp::Bomb);
  s.TapCell(0, 0);
  // A quarter disc of distance <= 4.5 with its two edges: 5 + 5 + 5 + 4 + 3.
  EXPECT_EQ(s.ColoredCells(), 22);
}

TEST(PowerUps, BombSkipsBlankCellsAndUsesEachCellsOwnColor) {
  ColoringScreen s({{"p", {"12.", "2.1", "112"}}});
  PictureInformation& picture = s.Open("p");
  s.gc->SelectColor(0);
  s.gc->powerUps().Press(PowerUp::Bomb);
  s.TapCell(0, 0);
  EXPECT_EQ(s.ColoredCells(), 7);
  EXPECT_TRUE(picture.IsLevelComplete());
}

TEST(PowerUps, BombOnAColoredRegionChangesNothingButIsSpent) {
  ColoringScreen s({Solid("p", 13, 13)});
  PictureInformation& picture = s.Open("p");
  s.gc->powerUps().Press(PowerUp::Bomb);
  s.TapCell(6, 6);
  const size_t records = picture.PlayerProgress().size();
  s.t.Frames(2);
  s.gc->powerUps().Press(PowerUp::Bomb);
  s.TapCell(6, 6);
  EXPECT_EQ(picture.PlayerProgress().size(), records);
  EXPECT_EQ(s.gc->State().bombCount, 1);
}

TEST(PowerUps, NoStockDeselectsAtOnce) {
  ColoringScreen s({Solid("p", 5, 5)});
  s.Open("p");
  s.gc->State().bombCount = 0;
  s.gc->State().wandCount = 0;
  s.gc->State().zoomCount = 0;
  s.gc->powerUps().Press(PowerUp::Bomb);
  EXPECT_EQ(s.gc->powerUps().Selected(), PowerUp::None);
  s.gc->powerUps().Press(PowerUp::Wand);
  EXPECT_EQ(s.gc->powerUps().Selected(), PowerUp::None);
  s.gc->powerUps().Press(PowerUp::Zoom);
  EXPECT_EQ(s.gc->powerUps().Selected(), PowerUp::None);
  EXPECT_FALSE(s.bomb->selected() || s.wand->selected() || s.zoom->selected());
  EXPECT_TRUE(s.Played().empty());  // no search sound without a zoom to use
}

TEST(PowerUps, WandFillsTheEdgeConnectedRegionOfTheTappedNumberWhateverIsSelected) {
  // Color 3 at the top left is joined by edges; the 3 at the bottom right
  // touches it only at a corner, and the 3 at the top right is apart.
  ColoringScreen s({{"p", {"3353",
                           "5355",
                           "5335",
                           "5553"}}});
  PictureInformation& picture = s.Open("p");
  s.gc->SelectColor(4);
  s.gc->powerUps().Press(PowerUp::Wand);
  s.TapCell(1, 2);  // a 3
  const std::set<Cell> expected{{0, 3}, {1, 3}, {1, 2}, {1, 1}, {2, 1}};
  EXPECT_EQ(RecordSet(picture), expected);
  EXPECT_EQ(s.gc->State().wandCount, 2);
  EXPECT_EQ(s.gc->powerUps().Selected(), PowerUp::None);
  EXPECT_EQ(s.Played(), (std::vector<std::string>{"paint", "wand"}));
}

TEST(PowerUps, WandColorsInDepthFirstOrderLeftRightDownUp) {
  ColoringScreen s({Solid("p", 3, 2)});
  PictureInformation& picture = s.Open("p");
  s.gc->powerUps().Press(PowerUp::Wand);
  s.TapCell(1, 0);
  const std::vector<Cell> expected{{1, 0}, {0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}};
  EXPECT_EQ(Records(picture), expected);
}

// The walk the wand must match: visit, then recurse left, right, down, up.
void ReferenceFill(const CellGrid& numbers, int x, int y, int c, std::vector<std::vector<bool>>& seen,
                   std::vector<Cell>& order) {
  if (y < 0 || y >= int(numbers.size()) || x < 0 || x >= int(numbers[0].size())) return;
  if (numbers[size_t(y)][size_t(x)] != c || seen[size_t(y)][size_t(x)]) return;
  order.emplace_back(x, y);
  seen[size_t(y)][size_t(x)] = true;
  ReferenceFill(numbers, x - 1, y, c, seen, order);
  ReferenceFill(numbers, x + 1, y, c, seen, order);
  ReferenceFill(numbers, x, y - 1, c, seen, order);
  ReferenceFill(numbers, x, y + 1, c, seen, order);
}

TEST(PowerUps, WandOrderMatchesTheRecursiveWalkOnAMazeWithColoredCells) {
  // A snake of color 1 between walls of color 2 that leave a gap at
  // alternating ends, with scattered posts that make the walk branch. Some
  // cells of the region are colored first, so the walk passes through them
  // without recording them again.
  std::vector<std::string> rows;
  for (int y = 0; y < 24; ++y) {
    std::string row;
    for (int x = 0; x < 24; ++x) {
      const bool wall = y % 4 == 1 && x != ((y / 4) % 2 ? 0 : 23);
      const bool post = y % 4 == 3 && (x * 5 + y) % 6 == 0;
      row += wall || post ? '2' : '1';
    }
    rows.push_back(row);
  }
  ColoringScreen s({{"maze", rows}});
  PictureInformation& picture = s.Open("maze");
  s.gc->ColorCell(3, 12, 0);
  s.gc->ColorCell(20, 16, 0);
  std::vector<std::vector<bool>> seen(24, std::vector<bool>(24, false));
  std::vector<Cell> walk;
  ReferenceFill(picture.ColorNumbers(), 10, 11, 0, seen, walk);
  std::vector<Cell> expected = Records(picture);
  for (const Cell& cell : walk) {
    if (picture.Progress()[size_t(cell.second)][size_t(cell.first)] != -1) expected.push_back(cell);
  }
  ASSERT_GT(walk.size(), 300u);

  s.gc->powerUps().Press(PowerUp::Wand);
  s.TapCell(10, 11);
  EXPECT_EQ(Records(picture), expected);
}

TEST(PowerUps, WandOverAWholeLargePictureNeedsNoDeepCallStack) {
  ColoringScreen s({Solid("big", 500, 500)});
  s.Open("big");
  s.gc->powerUps().Press(PowerUp::Wand);
  s.gc->powerUps().UseAt(250, 250);
  EXPECT_EQ(s.ColoredCells(), 500 * 500);
  EXPECT_TRUE(s.gc->levelCompleted());
}

TEST(PowerUps, ZoomFliesToAnUncoloredCellChargesOnceAndTheNextTapColors) {
  // Color 2 has a single cell, at (3, 1).
  ColoringScreen s({{"p", {"11111",
                           "11111",
                           "11111",
                           "11121",
                           "11111"}}});
  PictureInformation& picture = s.Open("p");
  s.gc->SelectColor(1);
  s.gc->State().zoomCount = 2;
  s.gc->powerUps().Press(PowerUp::Zoom);
  EXPECT_EQ(s.gc->State().zoomCount, 1);
  // Used as it was chosen, so it is chosen no more.
  EXPECT_EQ(s.gc->powerUps().Selected(), PowerUp::None);
  EXPECT_FALSE(s.zoom->selected());
  EXPECT_EQ(s.Played(), std::vector<std::string>{"zoom"});
  EXPECT_FALSE(s.theme->refs.upButton->node()->activeSelf());
  EXPECT_TRUE(s.area->zoomingInOnPosition());

  s.t.Step(0.6);
  EXPECT_FLOAT_EQ(s.area->CurrentZoom(), s.area->MaxZoom());
  // The cell under the middle of the area is the one searched for.
  const std::optional<tinto::Cell> middle = s.gc->CellAt(TestHost::CenterOf(s.area->node()));
  ASSERT_TRUE(middle);
  EXPECT_EQ(Cell(middle->x, middle->y), Cell(3, 1));

  // The tap that follows colors the cell it found and spends nothing.
  s.TapCell(3, 1);
  EXPECT_EQ(s.gc->State().zoomCount, 1);
  EXPECT_EQ(s.zoom->quantity->text, "1");
  EXPECT_EQ(Records(picture), std::vector<Cell>{Cell(3, 1)});
}

TEST(PowerUps, ZoomAlwaysLandsOnAnUncoloredCellOfTheSelectedColor) {
  ColoringScreen s({{"p", {"121212",
                           "212121",
                           "112211",
                           "221122",
                           "121212",
                           "212121"}}});
  PictureInformation& picture = s.Open("p");
  s.gc->SelectColor(1);
  // Half of color 2 is colored already: the zoom must never pick those.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      if (picture.ColorNumbers()[size_t(y)][size_t(x)] == 1) s.gc->ColorCell(x, y, 1);
    }
  }
  s.gc->powerUps().AddPrize(PowerUp::Zoom, 20);
  std::set<Cell> landed;
  for (int i = 0; i < 20; ++i) {
    s.gc->powerUps().Press(PowerUp::Zoom);
    s.t.Step(0.6);
    const std::optional<tinto::Cell> middle = s.gc->CellAt(TestHost::CenterOf(s.area->node()));
    ASSERT_TRUE(middle);
    const int x = middle->x;
    const int y = middle->y;
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(picture.ColorNumbers()[size_t(y)][size_t(x)], 1);
    EXPECT_GE(y, 3);
    landed.insert({x, y});
    s.gc->powerUps().Deselect();
  }
  EXPECT_GT(landed.size(), 3u);
}

TEST(PowerUps, ZoomWithNothingLeftToFindIsSpentWithoutMoving) {
  ColoringScreen s({{"p", {"12", "11"}}});
  s.Open("p");
  s.gc->SelectColor(1);
  s.gc->ColorCell(1, 1, 1);
  s.gc->powerUps().Press(PowerUp::Zoom);
  EXPECT_EQ(s.gc->State().zoomCount, 2);
  EXPECT_FALSE(s.area->zoomingInOnPosition());
}

TEST(PowerUps, PrizesRaiseTheStockAndTheButtons) {
  ColoringScreen s({Solid("p", 2, 2)});
  EXPECT_EQ(s.bomb->costText->text, "1");
  EXPECT_EQ(s.bomb->quantity->text, "3");
  s.gc->State().bombCount = 0;
  s.gc->powerUps().AddPrize(PowerUp::Bomb, 0);
  EXPECT_EQ(s.bomb->quantity->text, "+");
  s.gc->powerUps().AddPrize(PowerUp::Bomb, 2);
  s.gc->powerUps().AddPrize(PowerUp::Wand, 4);
  s.gc->powerUps().AddPrize(PowerUp::Zoom, 1);
  EXPECT_EQ(s.bomb->quantity->text, "2");
  EXPECT_EQ(s.wand->quantity->text, "7");
  EXPECT_EQ(s.zoom->quantity->text, "4");
  s.gc->powerUps().OfferDailyBonus();
  s.gc->powerUps().GiveDailyBonus();
  EXPECT_EQ(s.gc->State().bombCount, 12);
  EXPECT_EQ(s.gc->State().wandCount, 17);
  EXPECT_EQ(s.gc->State().zoomCount, 14);
  EXPECT_EQ(s.zoom->quantity->text, "14");
  EXPECT_TRUE(s.gc->powerUps().DailyBonusGiven());
  EXPECT_TRUE(s.gc->State().dirty());
}

// A stock near the largest int plus the daily bonus used to wrap round to a
// negative count; it stops at the cap, and its badge widens to show it all.
TEST(PowerUps, PrizesStopAtTheCapAndTheBadgeShowsEveryDigit) {
  ColoringScreen s({Solid("p", 2, 2)});
  ASSERT_NE(s.bomb->quantityBadge, nullptr);
  const float roundWidth = s.bomb->quantityBadge->rect.sizeDelta.x;
  s.gc->State().bombCount = s.gc->State().wandCount = s.gc->State().zoomCount = 2147483647 - 8;
  s.gc->powerUps().OfferDailyBonus();
  s.gc->powerUps().GiveDailyBonus();
  EXPECT_EQ(s.gc->State().bombCount, GameState::kMaxPowerUpStock);
  EXPECT_EQ(s.gc->State().wandCount, GameState::kMaxPowerUpStock);
  EXPECT_EQ(s.gc->State().zoomCount, GameState::kMaxPowerUpStock);
  EXPECT_EQ(s.bomb->quantity->text, "9999");
  EXPECT_GT(s.bomb->quantityBadge->rect.sizeDelta.x, roundWidth * 1.6f);
  s.gc->State().bombCount = 5;
  s.gc->powerUps().AddPrize(PowerUp::Bomb, -20);
  EXPECT_EQ(s.gc->State().bombCount, 0);
  s.gc->powerUps().AddPrize(PowerUp::Bomb, 12);
  EXPECT_EQ(s.bomb->quantity->text, "12");
  EXPECT_FLOAT_EQ(s.bomb->quantityBadge->rect.sizeDelta.x, roundWidth);
}

TEST(PowerUps, ButtonsHideAndPowerUpsDeselectWhileTheMagnifierShows) {
  ColoringScreen s({Solid("p", 5, 5)});
  s.Open("p");
  s.gc->powerUps().Press(PowerUp::Wand);
  s.glass->SetActive(true);
  s.t.Frames(2);
  EXPECT_FALSE(s.wand->node()->activeSelf());
  EXPECT_FALSE(s.bomb->node()->activeSelf());
  EXPECT_EQ(s.gc->powerUps().Selected(), PowerUp::None);
  EXPECT_FALSE(s.gc->powerUps().Toggled(PowerUp::Wand));
  s.glass->SetActive(false);
  s.t.Frames(2);
  EXPECT_TRUE(s.wand->node()->activeSelf());
  EXPECT_TRUE(s.zoom->node()->activeSelf());
}

TEST(PowerUps, SelectingAColorOrStartingADragDeselects) {
  ColoringScreen s({Solid("p", 5, 5)});
  s.Open("p");
  s.gc->powerUps().Press(PowerUp::Bomb);
  s.gc->SelectColor(0);
  EXPECT_EQ(s.gc->powerUps().Selected(), PowerUp::None);
  EXPECT_FALSE(s.bomb->selected());
  s.t.Frames(2);
  s.gc->powerUps().Press(PowerUp::Wand);
  s.gc->OnPictureAreaDragStart(s.CellCenter(0, 0));
  EXPECT_EQ(s.gc->powerUps().Selected(), PowerUp::None);
  EXPECT_FALSE(s.wand->selected());
}

}  // namespace
}  // namespace tinto
