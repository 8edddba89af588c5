// The magnifying glass: where it floats, which cells it numbers near the
// picture's edges, its grid lines reused from the pool, and its frame.
#include <gtest/gtest.h>

#include "platform/scene/object_pool.h"
#include "tests/game/color_numbers_fixture.h"

namespace tinto {
namespace {

using testing::ColoringScreenFixture;

constexpr float kCell = 120.0f;

class Magnifier : public ::testing::Test {
 protected:
  // 20 x 20 cells; the glass is 300 units, two and a half cells at full size.
  Magnifier() : screen(testing::DiagonalPicture(20, 9)) { screen.Zoom(1.0f); }

  std::vector<int> GlassRange() {
    ColorNumbersText& n = screen.glassNumbers();
    return {n.StartX, n.StartY, n.EndX, n.EndY};
  }

  ColoringScreenFixture screen;
};

TEST_F(Magnifier, FloatsAboveTheFingerShowingTheTouchedPointAtFullSize) {
  const Vec2 finger = screen.ScreenOfCell(7, 12);
  screen.game->numbers().ShowMagnifier(finger, Color::White());
  ASSERT_TRUE(screen.glass->activeSelf());
  const Vec3 glass = screen.glass->worldPosition();
  EXPECT_NEAR(glass.x, finger.x, 0.01f);
  EXPECT_NEAR(glass.y, finger.y + screen.game->numbers().MagnifierOffset(), 0.01f);

  // The glass content is the unscaled picture, moved so cell (7, 12)'s
  // center is at the glass's center.
  Node* content = screen.game->numbers().magnifierContent();
  EXPECT_EQ(content->rect.sizeDelta, (Vec2{20 * kCell, 20 * kCell}));
  const Vec2 cellCenter =
      content->rect.LocalToWorld({(7.5f - 10.0f) * kCell, (12.5f - 10.0f) * kCell});
  EXPECT_NEAR(cellCenter.x, glass.x, 0.01f);
  EXPECT_NEAR(cellCenter.y, glass.y, 0.01f);
  // 150 units each way from the center of a cell: the neighbors and a bit more.
  EXPECT_EQ(GlassRange(), (std::vector<int>{6, 11, 8, 13}));

  screen.game->numbers().HideMagnifier();
  EXPECT_FALSE(screen.glass->activeSelf());
}

TEST_F(Magnifier, RangeIsClampedToThePictureAtItsEdges) {
  struct Case { int x, y; std::vector<int> range; };
  for (const Case& c : std::vector<Case>{{0, 0, {0, 0, 1, 1}},
                                         {19, 19, {18, 18, 19, 19}},
                                         {0, 19, {0, 18, 1, 19}},
                                         {10, 0, {9, 0, 11, 1}}}) {
    screen.game->numbers().ShowMagnifier(screen.ScreenOfCell(c.x, c.y),
                                                       Color::White());
    EXPECT_EQ(GlassRange(), c.range) << c.x << "," << c.y;
  }
}

TEST_F(Magnifier, GridLinesComeFromThePoolAndAreReusedByIndex) {
  GameController& game = *screen.game;
  const size_t picturesLines = 21 + 21;
  EXPECT_EQ(game.GridLinesMade() >= picturesLines, true);

  game.numbers().ShowMagnifier(screen.ScreenOfCell(0, 0), Color::White());
  // Columns 0 and 1 and rows 0 and 1: their left and lower borders.
  ASSERT_EQ(game.numbers().magnifierGridLines().size(), 4u);
  std::vector<Node*> first;
  for (const NodeRef& line : game.numbers().magnifierGridLines()) first.push_back(line.get());
  for (Node* line : first) EXPECT_EQ(line->parent(), game.numbers().magnifierGridLineLayer());
  EXPECT_EQ(first[1]->rect.anchoredPosition.x, kCell - game.tuning().gridLineWidth / 2);
  EXPECT_EQ(first[3]->rect.anchoredPosition.y, kCell - game.tuning().gridLineWidth / 2);

  game.numbers().MoveMagnifier(screen.ScreenOfCell(10, 10));
  ASSERT_EQ(game.numbers().magnifierGridLines().size(), 6u);
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(game.numbers().magnifierGridLines()[i].get(), first[i]);
  // Columns 9 to 11 then rows 9 to 11.
  EXPECT_EQ(first[0]->rect.anchoredPosition.x, 9 * kCell - game.tuning().gridLineWidth / 2);
  EXPECT_EQ(game.numbers().magnifierGridLines()[5]->rect.anchoredPosition.y,
            11 * kCell - game.tuning().gridLineWidth / 2);

  // Opening a picture again gives every line back and starts an empty list.
  game.StartLevel(screen.picture);
  EXPECT_TRUE(game.numbers().magnifierGridLines().empty());
  EXPECT_FALSE(first[0]->activeSelf());
}

TEST_F(Magnifier, FrameTakesTheThemeColorAndNumbersDoNotFade) {
  const Color dark = Color::RGBA8(29, 26, 26);
  screen.game->numbers().ShowMagnifier(screen.ScreenOfCell(5, 5), dark);
  EXPECT_EQ(screen.frame->color, dark);
  // Zoomed out below the threshold, the picture's numbers are clear and the glass's are not.
  EXPECT_EQ(screen.numbers().color.a, 0.0f);
  EXPECT_EQ(screen.glassNumbers().color.a, 1.0f);
  screen.host.Frames(1);
  EXPECT_EQ(testing::DrawnDigits(screen.glassNumbers().geometry()).size(), 9u);
}

}  // namespace
}  // namespace tinto
