// Which cells the bomb, the wand and the zoom pick, worked out on a picture
// alone: edges and corners, a reach past the picture, blank and colored
// cells, a finished picture, a color with nothing left, and a large picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/power_ups.h"
#include "model/picture_information.h"
#include "tests/game/power_ups_fixture.h"

namespace tinto {
namespace {

using testing_support::GridPicture;
using testing_support::PictureText;
using testing_support::Solid;

// A picture from rows written top row first ('.' blank), with the cells
// marked in `colored` (same layout, 'x' colored) already colored.
struct Fixture {
  // Row 0 of either list is the top of the picture and lands on y = height - 1: with three rows,
  // an 'x' at the start of the last string marks cell (0, 0). The height comes from `rows`, so
  // `colored` may be empty but must not have more rows, or y would turn negative.
  explicit Fixture(const std::vector<std::string>& rows, const std::vector<std::string>& colored = {})
      : picture(PictureText({"p", rows})) {
    // ASSERT_TRUE cannot be used in a constructor, so a failed load is reported and construction
    // goes on.
    EXPECT_TRUE(picture.LoadPictureFile());
    const int height = int(rows.size());
    for (int row = 0; row < int(colored.size()); ++row) {
      for (int x = 0; x < int(colored[size_t(row)].size()); ++x) {
        if (colored[size_t(row)][size_t(x)] == 'x') MarkColored(x, height - 1 - row);
      }
    }
  }
  explicit Fixture(const GridPicture& grid) : picture(PictureText(grid)) {
    EXPECT_TRUE(picture.LoadPictureFile());
  }
  // A progress value of -1 stands for a colored cell. The grid is indexed row first, and the
  // coordinates are not checked.
  void MarkColored(int x, int y) { picture.Progress()[size_t(y)][size_t(x)] = -1; }
  void ColorAll() {
    for (int y = 0; y < picture.YCells(); ++y) {
      for (int x = 0; x < picture.XCells(); ++x) {
        if (picture.ColorNumbers()[size_t(y)][size_t(x)] >= 0) MarkColored(x, y);
      }
    }
  }
  PictureInformation picture;
};

// The set loses order and repeats, so comparing its size with the vector's catches a cell listed
// twice.
std::set<std::pair<int, int>> AsSet(const std::vector<Cell>& cells) {
  std::set<std::pair<int, int>> out;
  for (const Cell& c : cells) out.insert({c.x, c.y});
  return out;
}

// With radius 5 a cell counts while dx*dx + dy*dy <= 20.25. Columns at a distance of 0, 1, 2, 3
// and 4 then hold 9, 9, 9, 7 and 5 cells, so the full disc has 9 + 2 * (9 + 9 + 7 + 5) = 69. A tap
// on the bottom edge keeps 5 + 2 * (5 + 5 + 4 + 3) = 39.
TEST(PowerUpFills, BombCoversTheDiscInsideThePicture) {
  struct Case {
    const char* name;
    int side, x, y, radius;
    size_t cells;
  };
  // The disc keeps the cells whose centers lie within radius - 1/2.
  const Case cases[] = {
      {"middle, radius 5", 13, 6, 6, 5, 69},
      {"corner: a quarter disc", 13, 0, 0, 5, 22},
      {"edge: the upper half and the middle row", 13, 6, 0, 5, 39},
      {"reach past the whole picture", 3, 1, 1, 10, 9},
      {"radius 1: the tapped cell alone", 5, 2, 2, 1, 1},
      {"radius 0: nothing", 5, 2, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(Solid("p", c.side, c.side));
    const std::vector<Cell> cells = BombCells(f.picture, c.x, c.y, c.radius);
    EXPECT_EQ(cells.size(), c.cells);
    EXPECT_EQ(AsSet(cells).size(), cells.size()) << "a cell twice";
    for (const Cell& cell : cells) {
      EXPECT_TRUE(cell.x >= 0 && cell.y >= 0 && cell.x < c.side && cell.y < c.side);
    }
  }
}

TEST(PowerUpFills, BombGoesColumnByColumnBottomUpAndSkipsBlankAndColoredCells) {
  Fixture solid(Solid("p", 13, 13));
  const std::vector<Cell> disc = BombCells(solid.picture, 6, 6, 5);
  ASSERT_EQ(disc.size(), 69u);
  // The leftmost column is x = 6 - 4 = 2. There 16 + dy*dy <= 20.25 leaves dy from -2 to 2, which
  // is rows 4 to 8.
  EXPECT_EQ(disc.front(), (Cell{2, 4}));
  EXPECT_EQ(disc[4], (Cell{2, 8}));
  EXPECT_EQ(disc.back(), (Cell{10, 8}));

  Fixture mixed({"1.2",
                 "2.1",
                 "12."},
                {"x..",
                 "...",
                 "..."});
  // The tapped cell (1, 1) is blank itself, yet the cells around it are still picked. All nine
  // cells are in reach; three are blank and (0, 2) is colored, which leaves five.
  EXPECT_EQ(AsSet(BombCells(mixed.picture, 1, 1, 3)),
            (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {2, 1}, {2, 2}}));

  solid.ColorAll();
  EXPECT_TRUE(BombCells(solid.picture, 6, 6, 5).empty());
}

TEST(PowerUpFills, WandTakesTheEdgeConnectedRegionOfTheTappedNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> rows, colored;
    int x, y;
    std::set<std::pair<int, int>> cells;
  };
  const Case cases[] = {
      // The 3 at the bottom right touches the region only at a corner, the
      // 3 at the top right is apart.
      {"region by edges only", {"3353", "5355", "5335", "5553"}, {}, 1, 2,
       {{0, 3}, {1, 3}, {1, 2}, {1, 1}, {2, 1}}},
      // Colored cells are not colored again but still join the region.
      {"through colored cells", {"111", "222", "111"}, {"...", "...", "x.."}, 2, 0, {{1, 0}, {2, 0}}},
      {"colored cells carry the walk", {"1.1", "111"}, {"...", ".x."}, 0, 0,
       {{0, 0}, {0, 1}, {2, 0}, {2, 1}}},
      {"a blank cell: nothing", {"1.1"}, {}, 1, 0, {}},
      {"outside the picture: nothing", {"11"}, {}, 2, 0, {}},
      {"below the picture: nothing", {"11"}, {}, 0, -1, {}},
      {"a finished region: nothing", {"12"}, {"x."}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.rows, c.colored);
    EXPECT_EQ(AsSet(WandCells(f.picture, c.x, c.y)), c.cells);
  }
}

TEST(PowerUpFills, WandOrderIsDepthFirstLeftRightDownUp) {
  Fixture f(Solid("p", 3, 2));
  // From (1, 0) the walk goes left to (0, 0), where only up is open, then right along row 1 to (2,
  // 1), and from there down to (2, 0).
  const std::vector<Cell> expected{{1, 0}, {0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}};
  EXPECT_EQ(WandCells(f.picture, 1, 0), expected);
}

// The 250,000 cells form one region, so a walk that nested one call per cell could run out of
// stack here.
TEST(PowerUpFills, WandOverA500By500PictureTakesEveryCellOnce) {
  Fixture f(Solid("big", 500, 500));
  const std::vector<Cell> cells = WandCells(f.picture, 250, 250);
  ASSERT_EQ(cells.size(), 500u * 500u);
  EXPECT_EQ(AsSet(cells).size(), cells.size());
}

TEST(PowerUpFills, ZoomDrawsOnlyUncoloredCellsOfTheColor) {
  // Color 2 (index 1): six cells, three of them colored.
  Fixture f({"1212",
             "2121",
             "1122"},
            {".x.x",
             "....",
             "...x"});
  const std::set<std::pair<int, int>> open{{0, 1}, {2, 1}, {2, 0}};
  uint64_t state = 1;
  std::set<std::pair<int, int>> drawn;
  // The starting state is fixed, so runs are repeatable. If the draws are even, sixty of them miss
  // one of the three open cells with a chance below one in a billion.
  for (int i = 0; i < 60; ++i) {
    const std::optional<Cell> cell = ZoomCell(f.picture, 1, state);
    ASSERT_TRUE(cell.has_value());
    drawn.insert({cell->x, cell->y});
  }
  EXPECT_EQ(drawn, open);
}

TEST(PowerUpFills, ZoomFindsNothingWithoutMovingItsState) {
  struct Case {
    const char* name;
    std::vector<std::string> rows, colored;
    int color;
  };
  const Case cases[] = {
      {"every cell of the color colored", {"12", "21"}, {".x", "x."}, 1},
      {"a color no cell has", {"11"}, {}, 3},
      {"no color selected", {"11"}, {}, -1},
      {"a finished picture", {"1."}, {"x."}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.rows, c.colored);
    // ZoomCell takes the state by reference and moves it on when it finds a cell, so each case
    // starts from a known value to compare with.
    uint64_t state = 42;
    EXPECT_FALSE(ZoomCell(f.picture, c.color, state).has_value());
    EXPECT_EQ(state, 42u);
  }
  // A single open cell is found, and the state moves on.
  Fixture one(std::vector<std::string>{"1112"});
  uint64_t state = 42;
  EXPECT_EQ(ZoomCell(one.picture, 1, state), (Cell{3, 0}));
  EXPECT_NE(state, 42u);
}

TEST(PowerUpFills, NothingIsStartedOnAPictureNotPlayedYet) {
  Fixture f(Solid("p", 4, 4));
  ASSERT_FALSE(f.picture.HasProgress());
  uint64_t state = 7;
  // Radius 2 reaches 1.5, which takes in the diagonal neighbors at about 1.41, so the full 3 by 3
  // block around (1, 1) counts.
  EXPECT_EQ(BombCells(f.picture, 1, 1, 2).size(), 9u);
  EXPECT_EQ(WandCells(f.picture, 0, 0).size(), 16u);
  EXPECT_TRUE(ZoomCell(f.picture, 0, state).has_value());
  // Asking which cells to fill must not create progress for the picture.
  EXPECT_FALSE(f.picture.HasProgress());
}

}  // namespace
}  // namespace tinto
