// Starting a picture over and deleting its coloring, the way the player does
// it in the whole game: from a tile, from the coloring screen's picture
// control and from "Play again". Each asks first, and a finished picture
// comes off the achievements' counts exactly once, so finishing it again
// counts it once more, not twice. Also: every picture of a category counts
// toward it, whether a row shows it or not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "menus/level_complete_popup.h"
#include "model/pref_keys.h"
#include "platform/store/prefs.h"
#include "tests/menus/scene_fixture.h"

namespace tinto {
namespace {

struct Counts {
  int images;
  int food;
  bool operator==(const Counts&) const = default;
};

Counts CountsNow(SceneWorld& w) {
  return {w.t.prefs().GetInt(PrefKeys::IMAGES), w.t.prefs().GetInt(PrefKeys::FOOD)};
}

void PrintTo(const Counts& c, std::ostream* out) { *out << "{" << c.images << ", " << c.food << "}"; }

// Opens food_a from its row and colors both of its cells; the level-complete
// popup opens over it.
void FinishFoodA(SceneWorld& w) {
  w.Tap("row_1_tiles/food_a");
  ASSERT_EQ(w.Screen(), "game");
  w.gc->ColorCell(0, 0, 0);
  w.gc->ColorCell(1, 0, 0);
  w.gc->AfterColoring();
  w.t.Step(1.5);
  ASSERT_TRUE(w.Picture("food_a")->Completed());
}

TEST(StartOver, EveryWayOfErasingAFinishedPictureAsksFirstAndStopsCountingItOnce) {
  struct Way {
    const char* name;
    // Asks to erase the finished, open food_a; the question is then open.
    std::function<void(SceneWorld&)> ask;
    // Where the player is once the answer is yes.
    const char* screenAfter;
  };
  const Way ways[] = {
      {"play again",
       [](SceneWorld& w) { w.Tap("level_complete_popup/play_again"); }, "game"},
      {"the picture control's restart",
       [](SceneWorld& w) {
         w.scene.levelComplete.popup->node()->SetActive(false);
         w.Tap("GameScreen/picture_menu");
         w.Tap("picture_choice_popup/choice_restart");
       },
       "game"},
      {"the picture control's delete",
       [](SceneWorld& w) {
         w.scene.levelComplete.popup->node()->SetActive(false);
         w.Tap("GameScreen/picture_menu");
         w.Tap("picture_choice_popup/choice_delete");
       },
       "categories"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    SceneWorld w;
    FinishFoodA(w);
    EXPECT_EQ(CountsNow(w), (Counts{1, 1}));
    PictureInformation& picture = *w.Picture("food_a");

    // Keep: nothing is erased and the counts stay.
    way.ask(w);
    EXPECT_EQ(w.Popups().find("LevelCompletePopup") != std::string::npos, true) << w.Popups();
    ASSERT_NE(w.Find("picture_choice_popup/confirm_keep"), nullptr);
    w.Tap("picture_choice_popup/confirm_keep");
    EXPECT_TRUE(picture.Completed());
    EXPECT_EQ(CountsNow(w), (Counts{1, 1}));
    w.popups->GetPopupById("LevelCompletePopup")->node()->SetActive(false);

    // Yes: the coloring goes and the picture stops counting.
    way.ask(w);
    w.Tap("picture_choice_popup/confirm_yes");
    EXPECT_FALSE(picture.Completed());
    EXPECT_EQ(picture.ProgressPercentage(), 0.0f);
    EXPECT_EQ(CountsNow(w), (Counts{0, 0}));
    EXPECT_EQ(w.Screen(), way.screenAfter);
    EXPECT_EQ(w.Popups(), "none");

    // Finished again, it counts once.
    if (w.Screen() != std::string("game")) w.Tap("row_1_tiles/food_a");
    w.gc->ColorCell(0, 0, 0);
    w.gc->ColorCell(1, 0, 0);
    w.gc->AfterColoring();
    w.t.Step(1.5);
    EXPECT_EQ(CountsNow(w), (Counts{1, 1}));
  }
}

// A finished record without progress (from an earlier game) asks on its
// tile; its restart takes the tile's picture off the counts, not the
// picture open last.
TEST(StartOver, ATilesRestartStopsCountingTheTilesPictureNotTheOneOpenLast) {
  SceneWorld w;
  FinishFoodA(w);
  w.scene.levelComplete.popup->on_close_or_No_click();
  w.Settle();
  PictureInformation& other = *w.Picture("food_b");
  other.SetCompleted(true);
  w.t.prefs().SetInt(PrefKeys::IMAGES, 2);
  w.t.prefs().SetInt(PrefKeys::FOOD, 2);
  w.Tap("tab_library");
  w.menus->lists().UpdateRow(1, true);
  w.Settle();
  w.Tap("row_1_tiles/food_b");
  ASSERT_EQ(w.Popups(), "LevelCompletePopup");
  w.Tap("picture_choice_popup/choice_restart");
  w.Tap("picture_choice_popup/confirm_yes");
  EXPECT_EQ(w.Screen(), "game");
  EXPECT_EQ(w.gc->State().ActivePictureInfo, &other);
  EXPECT_FALSE(other.Completed());
  EXPECT_TRUE(w.Picture("food_a")->Completed());
  EXPECT_EQ(CountsNow(w), (Counts{1, 1}));
}

TEST(StartOver, DeletingAnUnfinishedPictureLeavesItGrayInItsRowAndOutOfInProgress) {
  SceneWorld w;
  w.Tap("row_1_tiles/food_a");
  w.gc->ColorCell(0, 0, 0);
  w.t.Frames(2);
  w.Tap("GameScreen/picture_menu");
  w.Tap("picture_choice_popup/choice_delete");
  w.Tap("picture_choice_popup/confirm_yes");
  EXPECT_EQ(w.Screen(), "categories");
  EXPECT_EQ(w.LitTab(), "library");
  EXPECT_EQ(w.Picture("food_a")->ProgressPercentage(), 0.0f);
  EXPECT_EQ(w.Tile("row_1_tiles", "food_a"), "0");
  EXPECT_EQ(CountsNow(w), (Counts{0, 0}));
  w.Tap("tab_profile");
  w.Tap("tab_in_progress");
  EXPECT_EQ(w.Tile("in_progress_grid", "food_a"), "no tile");
}

// food_more_20 is far past the end of FOOD's row: finished from the
// library, it still counts toward FOOD.
TEST(StartOver, APictureNoRowShowsCountsTowardItsCategory) {
  SceneWorld w;
  ASSERT_LT(w.menus->lists().RowLength(), 23);
  w.Tap("category_FOOD/see_all");
  // Far down the list: opened as its tile's tap does.
  w.menus->OnPictureItemClicked(*w.Picture("food_more_20"));
  w.Settle();
  ASSERT_EQ(w.Screen(), "game");
  w.gc->ColorCell(0, 0, 0);
  w.gc->ColorCell(1, 0, 0);
  w.gc->AfterColoring();
  w.t.Step(1.5);
  EXPECT_EQ(CountsNow(w), (Counts{1, 1}));
}

}  // namespace
}  // namespace tinto
