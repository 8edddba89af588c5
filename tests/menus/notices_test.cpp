// What the game tells the player in passing, in the whole game's world: the
// toast fits its message and covers no button, the daily bonus says where a
// bonus put off with Later waits and what Collect added, the x2 video says
// what it added, and an empty In progress or Done list says what goes there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/achievements_bonus_x2.h"
#include "menus/level_complete_popup.h"
#include "model/pref_keys.h"
#include "platform/sdl/sdl_font.h"
#include "platform/store/prefs.h"
#include "popups/toast.h"
#include "progression/achievements_controller.h"
#include "progression/bonus_timer.h"
#include "tests/menus/scene_fixture.h"

namespace tinto {
namespace {

Toast& TheToast(SceneWorld& w) { return *w.scene.services.toast; }

// The active buttons whose rectangles the toast overlaps, by name.
std::vector<std::string> ButtonsUnderTheToast(Node* root, Toast& toast) {
  const Rect shown = toast.node()->rect.WorldRect();
  std::vector<std::string> covered;
  for (Button* button : root->GetComponentsInChildren<Button>()) {
    Node* node = button->node();
    if (!node->activeInHierarchy() || !button->IsInteractable()) continue;
    // The tiles of a list scroll under everything; what is fixed matters.
    if (node->GetComponent<PictureListItem>()) continue;
    if (node->rect.WorldRect().Overlaps(shown)) covered.push_back(node->name);
  }
  return covered;
}

// The real catalog and fonts, so the toast's message is laid out as shown;
// no tutorial.
struct ShownWorld {
  ShownWorld() {
    t.host.fonts = &fonts;
    t.prefs().SetInt(PrefKeys::FirstLaunch, 10);
    t.prefs().SetInt(PrefKeys::Agreement, 1);
    t.prefs().SetInt(PrefKeys::Tutorial, 1);
    SceneOptions options;
    options.contentDir = TINTO_SOURCE_DIR "/content";
    scene = BuildTintoScene(t.host, options);
    t.Frames(2);
    t.Step(5.0);
  }
  SdlFontLibrary fonts{TINTO_SOURCE_DIR "/content"};
  TestHost t;
  TintoScene scene;
};

TEST(Toast, ALongMessageWrapsInsideTheToastWhichGrowsAndCoversNoButton) {
  ShownWorld w;
  Toast& toast = *w.scene.services.toast;
  toast.Show("Copied to the clipboard");
  w.t.Frames(1);
  const float oneLine = toast.node()->rect.size().y;
  const std::string path =
      "Saved to /home/somebody/a_rather_long_folder_name_for_pictures/and_another_level_below_it/"
      "Tinto/food_apple (12).png";
  toast.Show(path);
  w.t.Frames(1);
  EXPECT_GT(toast.node()->rect.size().y, oneLine);
  // Every line fits the label's width, and all of them the panel's height.
  const Vec2 label = toast.label->node()->rect.size();
  float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
  for (const TextVertex& v : toast.label->geometry().vertices) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    low = std::min(low, v.position.y);
    high = std::max(high, v.position.y);
  }
  ASSERT_LT(left, right);
  EXPECT_LE(right - left, label.x + 1.0f);
  EXPECT_LE(high - low, toast.node()->rect.size().y);
  EXPECT_GT(high - low, 2.0f * toast.label->fontSize);  // three lines or more
  // A long message stays long enough to be read.
  EXPECT_GT(toast.ReadingSeconds(path), toast.ReadingSeconds("Copied to the clipboard"));

  // Over the categories, the coloring screen, and the finished picture with
  // its popup.
  Node* root = w.t.root();
  EXPECT_EQ(ButtonsUnderTheToast(root, toast), std::vector<std::string>{});
  GameController& gc = *w.scene.gameController;
  PictureInformation& apple = *FindPicture(gc, "food_apple");
  w.scene.menus.menus->StartLevel(apple);
  w.t.Step(1.0);
  EXPECT_EQ(ButtonsUnderTheToast(root, toast), std::vector<std::string>{});
  CellGrid& progress = apple.Progress();
  for (size_t y = 0; y < progress.size(); ++y) {
    for (size_t x = 0; x < progress[y].size(); ++x) {
      if (progress[y][x] >= 0) gc.ColorCell(int(x), int(y), progress[y][x]);
    }
  }
  gc.AfterColoring();
  w.t.Step(2.0);
  ASSERT_TRUE(w.scene.levelComplete.popup->node()->activeSelf());
  toast.Show(path);
  w.t.Frames(1);
  EXPECT_EQ(ButtonsUnderTheToast(root, toast), std::vector<std::string>{});
  w.scene.levelComplete.popup->node()->SetActive(false);
  EXPECT_EQ(ButtonsUnderTheToast(root, toast), std::vector<std::string>{});
}

TEST(DailyBonus, LaterSaysWhereTheBonusWaitsAndCollectSaysWhatItAdded) {
  SceneWorld w;
  BonusTimer& bonus = *w.scene.progression.bonusTimer;
  bonus.timerEnd = w.t.host.clock().LocalNow();
  w.t.Frames(2);
  ASSERT_EQ(w.Popups(), "daily_bonus_popup");
  const int bombs = w.gc->State().bombCount;

  w.Tap("daily_bonus_popup/later");
  EXPECT_EQ(w.Popups(), "none");
  EXPECT_EQ(TheToast(w).message(), BonusTimer::kWaitsText);
  EXPECT_TRUE(TheToast(w).node()->activeSelf());
  EXPECT_EQ(w.gc->State().bombCount, bombs);

  // It waits behind the gift: opened again, it offers the bonus.
  bonus.OpenBonusPanel();
  w.Tap("daily_bonus_popup/collect");
  EXPECT_EQ(w.gc->State().bombCount, bombs + 10);
  EXPECT_EQ(TheToast(w).message(), BonusTimer::kCollectedText);
  // Closed once collected, nothing waits and nothing more is said.
  TheToast(w).node()->SetActive(false);
  w.Tap("daily_bonus_popup/close");
  EXPECT_EQ(w.Popups(), "none");
  EXPECT_FALSE(TheToast(w).node()->activeSelf());
}

TEST(DailyBonus, TheDoubleVideoSaysWhatItAdded) {
  SceneWorld w;
  AchievementsController& achievements = *w.scene.progression.achievements;
  achievements.getPrize(1, 3);
  w.Settle();
  ASSERT_EQ(w.Popups(), "prize_popup_bombs");
  const int bombs = w.gc->State().bombCount;
  w.Tap("prize_popup_bombs/double");
  w.t.Step(8.0);
  EXPECT_EQ(w.gc->State().bombCount, bombs + 3);
  EXPECT_EQ(w.Popups(), "none");
  EXPECT_EQ(TheToast(w).message(), "Doubled: 3 bombs more added to your power-ups");
}

TEST(MyWorks, AnEmptyListSaysWhatGoesThere) {
  SceneWorld w;
  w.Tap("tab_profile");
  w.Tap("tab_in_progress");
  EXPECT_NE(w.Find("in_progress_empty"), nullptr);
  EXPECT_EQ(w.Find("done_empty"), nullptr);
  w.Tap("tab_done");
  EXPECT_NE(w.Find("done_empty"), nullptr);
  EXPECT_EQ(w.Find("in_progress_empty"), nullptr);
  w.Tap("tab_achievements");
  EXPECT_EQ(w.Find("done_empty"), nullptr);

  // A picture begun fills In progress; the note goes.
  w.Tap("tab_library");
  w.Tap("row_1_tiles/food_a");
  w.gc->ColorCell(0, 0, 0);
  w.t.Frames(2);
  w.Tap("GameScreen/back");
  w.Tap("tab_profile");
  w.Tap("tab_in_progress");
  EXPECT_EQ(w.Find("in_progress_empty"), nullptr);
  EXPECT_EQ(w.Tile("in_progress_grid", "food_a"), "50");
}

}  // namespace
}  // namespace tinto
