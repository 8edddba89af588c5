// The first-run tutorial in the game's own world (the real catalog, whose
// tutorial picture is food_apple): the whole run with its gifts and prize,
// taps that color nothing before the zoom, drags that do not count in the
// wand step, the starts that show no tutorial, a run cut short by quitting,
// and skipping.
#include "progression/tutorial.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "content/screens/tinto_scene.h"
#include "game/color_list_item.h"
#include "game/color_palette_list.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "menus/level_complete_popup.h"
#include "menus/picture_list_item.h"
#include "model/pref_keys.h"
#include "platform/scene/node.h"
#include "platform/store/prefs.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "progression/achievements_controller.h"
#include "progression/achievements_list_item.h"
#include "progression/tutorial_overlay.h"
#include "tests/model/scratch_folder.h"

namespace tinto {
namespace {

class TutorialWorld {
 public:
  // before runs on the preferences once the game's start-up has settled
  // them, before the first frame; stock sets the power-ups then too.
  explicit TutorialWorld(Prefs* prefs = nullptr, std::filesystem::path data = {},
                         const std::function<void(Prefs&)>& before = {}) {
    if (prefs) t.UsePrefs(prefs);
    t.prefs().SetInt(PrefKeys::FirstLaunch, 10);
    t.prefs().SetInt(PrefKeys::Agreement, 1);
    SceneOptions options;
    options.contentDir = TINTO_SOURCE_DIR "/content";
    options.dataFolder = std::move(data);
    scene = BuildTintoScene(t.host, options);
    gc = scene.gameController;
    tutorial = scene.tutorial.tutorial;
    if (before) before(t.prefs());
  }

  void Stock(int bombs, int wands, int zooms) {
    gc->State().bombCount = bombs;
    gc->State().wandCount = wands;
    gc->State().zoomCount = zooms;
  }
  std::array<int, 3> StockNow() const { return {gc->State().bombCount, gc->State().wandCount, gc->State().zoomCount}; }

  Node* Find(const char* name) { return t.root()->Find(name, /*includeInactive=*/false); }
  void TapNode(const char* name) {
    Node* node = Find(name);
    ASSERT_NE(node, nullptr) << name;
    t.Tap(TestHost::CenterOf(node));
  }
  Vec2 AreaCenter() { return TestHost::CenterOf(scene.game.scrollArea->node()); }
  PictureInformation& Apple() { return *tutorial->pictureToStartLevel; }
  // The cell under a screen point of the picture area.
  std::pair<int, int> CellAt(Vec2 screen) {
    const std::optional<Cell> cell = gc->CellAt(screen);
    EXPECT_TRUE(cell) << "no cell under " << screen.x << ", " << screen.y;
    return cell ? std::pair{cell->x, cell->y} : std::pair{0, 0};
  }
  // Colors the first n cells still to color, each with its own color, as
  // painting them would.
  void Paint(int n) {
    CellGrid& progress = Apple().Progress();
    for (size_t y = 0; y < progress.size() && n > 0; ++y) {
      for (size_t x = 0; x < progress[y].size() && n > 0; ++x) {
        if (progress[y][x] < 0) continue;
        gc->ColorCell(int(x), int(y), progress[y][x]);
        --n;
      }
    }
    gc->AfterColoring();
    t.Frames(2);
  }

  // Steps 1 to 3: opens the picture, zooms all the way in, picks a color.
  void ToStep4() {
    t.Step(3.5);
    ASSERT_EQ(tutorial->ShownStep(), 1);
    TapNode("tutorial_picture");
    t.Frames(3);
    ASSERT_EQ(tutorial->ShownStep(), 2);
    scene.game.scrollArea->ZoomInOnPosition({0.0f, 0.0f});
    t.Step(1.0);
    ASSERT_EQ(tutorial->ShownStep(), 3);
    std::vector<ColorListItem*> swatches =
        scene.game.paletteContent->GetComponentsInChildren<ColorListItem>();
    ASSERT_GE(swatches.size(), 2u);
    t.Tap(TestHost::CenterOf(swatches[1]->node()));
    t.Step(1.0);
    ASSERT_EQ(tutorial->ShownStep(), 4);
  }
  // Step 4 to the wand step: enough cells painted.
  void ToStep6() {
    Paint(12);
    ASSERT_EQ(tutorial->ShownStep(), 5);
    TapNode("tutorial_wand");
    t.Frames(2);
    ASSERT_EQ(tutorial->ShownStep(), 6);
  }
  // A tap on an uncolored cell in the middle of the area.
  void TapUncoloredMiddle() {
    const auto [x, y] = CellAt(AreaCenter());
    ASSERT_GE(Apple().Progress()[size_t(y)][size_t(x)], 0) << "the middle cell is colored already";
    t.Tap(AreaCenter());
    t.Frames(2);
  }

  TestHost t;
  TintoScene scene;
  GameController* gc = nullptr;
  Tutorial* tutorial = nullptr;
};

TEST(Tutorial, AWholeRunGivesItsGiftsTakesThemBackAndEndsWithThePrize) {
  TutorialWorld w;
  // Four FOOD pictures finished before.
  w.t.prefs().SetInt(PrefKeys::FOOD, 4);
  w.t.prefs().SetInt(PrefKeys::IMAGES, 4);
  w.Stock(0, 3, 1);
  w.t.Frames(1);
  // Counts of 1 or less are topped up by 3 for the run.
  EXPECT_EQ(w.StockNow(), (std::array<int, 3>{3, 3, 4}));
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::StartTutorial), 2);
  // Skip stays clear of the screen's title.
  auto skipClearOfTitle = [&w](const char* screen) {
    Node* skip = w.Find("tutorial_skip");
    Node* title = w.Find(screen) ? w.Find(screen)->Find("title", false) : nullptr;
    ASSERT_TRUE(skip && title) << screen;
    const Rect a = skip->rect.WorldRect();
    const Rect b = title->rect.WorldRect();
    EXPECT_FALSE(a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax()) << screen;
  };
  w.t.Step(3.5);
  skipClearOfTitle("CategoriesScreen");
  // The tutorial picture zooms in to exactly 3, which the second step waits for.
  w.ToStep4();
  EXPECT_EQ(w.scene.game.scrollArea->MaxZoom(), 3.0f);
  // Step 3 gave a search zoom and used it.
  EXPECT_EQ(w.gc->State().zoomCount, 4);
  w.ToStep6();
  EXPECT_TRUE(w.gc->powerUps().Toggled(PowerUp::Wand));
  w.TapUncoloredMiddle();
  ASSERT_EQ(w.tutorial->ShownStep(), 7);
  // A wand used, a wand given.
  EXPECT_EQ(w.gc->State().wandCount, 3);
  EXPECT_EQ(w.gc->powerUps().BombRadius(), Tutorial::kBigBombRadius);

  const int imagesBefore = w.t.prefs().GetInt(PrefKeys::IMAGES);
  const int foodBefore = w.t.prefs().GetInt(PrefKeys::FOOD);
  w.TapNode("tutorial_bomb");
  w.t.Frames(2);
  ASSERT_EQ(w.tutorial->ShownStep(), 8);
  w.t.Tap(w.AreaCenter());
  w.t.Frames(3);
  EXPECT_TRUE(w.Apple().Completed());
  // The finished picture shows itself; nothing can be tapped meanwhile.
  EXPECT_TRUE(w.Find("tutorial_block"));
  EXPECT_EQ(w.tutorial->ShownStep(), 0);
  // Bombs and zooms are back where they were, whatever was given or used;
  // wands were not topped up and keep the gift and the player's use.
  EXPECT_EQ(w.StockNow(), (std::array<int, 3>{0, 3, 1}));
  EXPECT_EQ(w.gc->powerUps().BombRadius(), 5);
  // The tutorial picture counts toward no achievement and no done pictures.
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::IMAGES), imagesBefore);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::FOOD), foodBefore);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::CountDonePictures), 0);

  w.t.Step(4.5);
  ASSERT_EQ(w.tutorial->ShownStep(), 9);
  EXPECT_FALSE(w.Find("tutorial_block"));
  w.TapNode("tutorial_more_pictures");
  w.t.Step(1.0);
  ASSERT_EQ(w.tutorial->ShownStep(), 10);
  EXPECT_EQ(w.scene.menus.screens->VisibleScreenId(), "categories");
  w.TapNode("tutorial_profile");
  w.t.Step(1.5);
  ASSERT_EQ(w.tutorial->ShownStep(), 11);
  skipClearOfTitle("ProfileScreen");
  EXPECT_EQ(w.scene.menus.screens->VisibleScreenId(), "profile");
  w.TapNode("tutorial_achievement");
  w.t.Step(1.0);
  EXPECT_EQ(w.tutorial->ShownStep(), 0);
  ASSERT_TRUE(w.Find(Tutorial::kPopupId));
  EXPECT_FALSE(w.Find(Tutorial::kPopupId)->Find("later", false));
  w.TapNode("get_prize");
  w.t.Step(1.0);
  ASSERT_EQ(w.tutorial->ShownStep(), 12);
  EXPECT_EQ(w.StockNow(), (std::array<int, 3>{3, 6, 4}));
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::TutorialPrize), 1);
  w.TapNode("tutorial_library");
  w.t.Step(1.0);
  EXPECT_EQ(w.tutorial->ShownStep(), 0);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::StartTutorial), 1);
  // The library tab's screen: the categories, whose FOOD row shows the
  // apple finished.
  EXPECT_EQ(w.scene.menus.screens->VisibleScreenId(), "categories");
  Node* appleTile = w.Find("row_1_tiles") ? w.Find("row_1_tiles")->Find("food_apple", false) : nullptr;
  ASSERT_NE(appleTile, nullptr);
  EXPECT_TRUE(appleTile->GetComponent<PictureListItem>()->completedIcon->activeSelf());

  // The tutorial row now shows done, and tapping it gives and starts nothing.
  w.TapNode("tab_profile");
  w.t.Step(1.5);
  AchievementsListItem* row = nullptr;
  for (AchievementsListItem* item : w.t.root()->GetComponentsInChildren<AchievementsListItem>()) {
    if (item->idAchievement == AchievementsController::kTutorialAchievement) row = item;
  }
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->doneImage->activeSelf());
  // No prize waits, so no badge says one does.
  EXPECT_FALSE(w.scene.menus.profileBadge->activeSelf());
  EXPECT_FALSE(w.scene.menus.achievementsBadge->activeSelf());
  row->onClick();
  w.t.Step(1.0);
  EXPECT_EQ(w.StockNow(), (std::array<int, 3>{3, 6, 4}));
  EXPECT_EQ(w.tutorial->ShownStep(), 0);
  // The tutorial's apple never counted; started over, it takes nothing off
  // the counts of the pictures the player finished.
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::FOOD), 4);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::IMAGES), 4);
  w.gc->DeleteLevelProgress(w.Apple());
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::FOOD), 4);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::IMAGES), 4);
}

TEST(Tutorial, StepThreesHandPointsAtAColorNotPickedYetAndATapThereMovesOn) {
  TutorialWorld w;
  w.t.Step(3.5);
  w.TapNode("tutorial_picture");
  w.t.Frames(3);
  w.scene.game.scrollArea->ZoomInOnPosition({0.0f, 0.0f});
  w.t.Step(1.0);
  ASSERT_EQ(w.tutorial->ShownStep(), 3);
  Node* hand = w.Find("tutorial_step3")->Find("hand", false);
  ASSERT_NE(hand, nullptr);
  const TutorialFollow* follow = hand->GetComponent<TutorialFollow>();
  ASSERT_NE(follow, nullptr);
  Node* target = follow->target.get();
  const ColorListItem* swatch = target ? target->GetComponent<ColorListItem>() : nullptr;
  ASSERT_NE(swatch, nullptr) << "the hand points at no swatch";
  const ColorPaletteList* strip = w.scene.game.palette;
  ASSERT_GE(strip->SelectedPosition(), 0);
  EXPECT_NE(strip->PositionOfColor(swatch->colorIndex), strip->SelectedPosition());
  // The tap the hand shows.
  w.t.Tap(TestHost::CenterOf(target));
  w.t.Step(1.0);
  EXPECT_EQ(w.tutorial->ShownStep(), 4);
}

TEST(Tutorial, AtTheLastStepABombOnABlankCellFinishesThePicture) {
  TutorialWorld w;
  w.ToStep4();
  w.ToStep6();
  w.TapUncoloredMiddle();
  ASSERT_EQ(w.tutorial->ShownStep(), 7);
  w.TapNode("tutorial_bomb");
  w.t.Frames(2);
  ASSERT_EQ(w.tutorial->ShownStep(), 8);
  // A blank cell in view: the bomb lands there all the same.
  const Rect area = w.scene.game.scrollArea->node()->rect.WorldRect();
  const CellGrid& numbers = w.Apple().ColorNumbers();
  std::optional<Vec2> blank;
  for (float y = area.y + 20.0f; y < area.yMax() && !blank; y += 40.0f) {
    for (float x = area.x + 20.0f; x < area.xMax() && !blank; x += 40.0f) {
      const std::optional<Cell> cell = w.gc->CellAt({x, y});
      if (cell && numbers[size_t(cell->y)][size_t(cell->x)] == -1) blank = Vec2{x, y};
    }
  }
  ASSERT_TRUE(blank) << "no blank cell in view";
  w.t.Tap(*blank);
  w.t.Frames(3);
  EXPECT_TRUE(w.Apple().Completed());
  EXPECT_EQ(w.gc->powerUps().BombRadius(), 5);
}

TEST(Tutorial, TapsColorNothingUntilThePictureIsFullyZoomedIn) {
  TutorialWorld w;
  w.t.Step(3.5);
  w.TapNode("tutorial_picture");
  w.t.Frames(3);
  ASSERT_EQ(w.tutorial->ShownStep(), 2);
  ASSERT_GE(w.gc->SelectedColorIndex(), 0);
  // Half way in: a tap is still no coloring.
  w.scene.game.scrollArea->SetCurrentZoom(2.0f);
  w.t.Frames(2);
  w.t.Tap(w.AreaCenter());
  w.t.Frames(2);
  EXPECT_EQ(w.tutorial->Progress(), 0.0);
  EXPECT_EQ(w.tutorial->ShownStep(), 2);
}

TEST(Tutorial, ADragInTheWandStepDoesNotMoveItOnAWandFillDoes) {
  TutorialWorld w;
  w.ToStep4();
  w.Paint(12);
  ASSERT_EQ(w.tutorial->ShownStep(), 5);
  // A last painting tap lands after the wand's overlay came up: no wand fill.
  w.Paint(1);
  w.TapNode("tutorial_wand");
  w.t.Step(0.5);
  ASSERT_EQ(w.tutorial->ShownStep(), 6);
  const double before = w.tutorial->Progress();
  const Vec2 middle = w.AreaCenter();
  // Hold, then paint along a row in the color of its first cell.
  const Vec2 from = middle + Vec2{-300.0f, -200.0f};
  const auto [x, y] = w.CellAt(from);
  w.gc->SelectColor(w.Apple().ColorNumbers()[size_t(y)][size_t(x)]);
  w.t.Press(from);
  w.t.Step(1.2);
  for (int i = 1; i <= 20; ++i) {
    w.t.Move(from + Vec2{30.0f * float(i), 0.0f});
    w.t.Frames(1);
    EXPECT_EQ(w.tutorial->ShownStep(), 6) << "while the finger paints";
  }
  w.t.Release(from + Vec2{600.0f, 0.0f});
  w.t.Step(0.5);
  ASSERT_GT(w.tutorial->Progress(), before) << "the drag colored nothing";
  EXPECT_EQ(w.tutorial->ShownStep(), 6);
  // The drag let go of the wand; taken again, it fills an area.
  w.scene.game.wand.button->Press();
  ASSERT_TRUE(w.gc->powerUps().Toggled(PowerUp::Wand));
  w.TapUncoloredMiddle();
  EXPECT_EQ(w.tutorial->ShownStep(), 7);
}

TEST(Tutorial, AnEndedOrSkippedTutorialDoesNotShowAgain) {
  const struct {
    const char* key;
  } cases[] = {{PrefKeys::Tutorial}, {PrefKeys::TutorialPrize}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TutorialWorld w(nullptr, {}, [&](Prefs& prefs) { prefs.SetInt(c.key, 1); });
    w.Stock(0, 0, 0);
    w.t.Step(4.0);
    EXPECT_EQ(w.tutorial->ShownStep(), 0);
    EXPECT_FALSE(w.Find("tutorial_picture"));
    EXPECT_EQ(w.StockNow(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(w.tutorial->tutorialLevel);
  }
}

// A start wipes no cells it did not color: a run cut short begins again at
// step 1 on its cells, and the player's own (a store lost beside a kept
// saved game) stay through the run and its skip. Only a picture a run
// finished before it was cut short starts afresh; one the player finished
// shows no tutorial.
TEST(Tutorial, ARunCutShortStartsAfreshOnItsOwnCellsAndKeepsThePlayers) {
  ScratchFolder folder;
  Prefs prefs;
  {
    TutorialWorld w(&prefs, folder.path());
    w.ToStep4();
    w.Paint(5);
    w.t.host.Quit();
  }
  for (int start = 0; start < 2; ++start) {
    TutorialWorld w(&prefs, folder.path());
    w.t.Step(3.5);
    EXPECT_EQ(w.tutorial->ShownStep(), 1);
    EXPECT_EQ(w.tutorial->Progress(), 0.0) << "start " << start;
    EXPECT_FALSE(w.Apple().HasProgress());
    w.t.host.Quit();
  }
  // The player's own cells: colored with the tutorial skipped, then the
  // preferences lost, so a run starts on them and finishes the picture
  // before it is cut short.
  ScratchFolder own;
  {
    TutorialWorld w(nullptr, own.path());
    w.t.Step(0.5);
    w.TapNode("tutorial_skip");
    w.scene.menus.menus->StartLevel(w.Apple());
    w.t.Frames(3);
    w.Paint(7);
    w.t.host.Quit();
  }
  Prefs lost;
  double cells = 0.0;
  {
    TutorialWorld w(&lost, own.path());
    w.t.Step(3.5);
    EXPECT_EQ(w.tutorial->ShownStep(), 1);
    cells = w.tutorial->Progress();
    EXPECT_GT(cells, 0.0);
    w.TapNode("tutorial_picture");
    w.t.Frames(3);
    w.Paint(1000);
    ASSERT_TRUE(w.Apple().Completed());
    w.t.host.Quit();
  }
  {
    TutorialWorld w(&lost, own.path());
    w.t.Step(3.5);
    EXPECT_EQ(w.tutorial->ShownStep(), 1);
    EXPECT_EQ(w.tutorial->Progress(), cells);
    EXPECT_FALSE(w.Apple().Completed());
    EXPECT_EQ(w.Apple().PlayerProgress().size(), 7u);
    // Skipping keeps them too.
    w.TapNode("tutorial_skip");
    w.t.Frames(2);
    EXPECT_EQ(w.tutorial->Progress(), cells);
  }
  // Finished by the player, with no run under way.
  ScratchFolder other;
  {
    TutorialWorld w(nullptr, other.path());
    w.t.Step(0.5);
    w.TapNode("tutorial_skip");
    w.scene.menus.menus->StartLevel(w.Apple());
    w.t.Frames(3);
    w.Paint(1000);
    ASSERT_TRUE(w.Apple().Completed());
    w.t.host.Quit();
  }
  TutorialWorld w(nullptr, other.path());
  w.t.Step(3.5);
  EXPECT_EQ(w.tutorial->ShownStep(), 0);
  EXPECT_EQ(w.tutorial->Progress(), 100.0);
}

// The unfinished tutorial row starts the run again. A tutorial picture the
// player finished is started over only after a yes, and then stops counting
// before the run colors it afresh; cells the player colored without
// finishing stay.
TEST(Tutorial, TheRowAsksBeforeStartingOverAPictureThePlayerFinished) {
  TutorialWorld w;
  w.t.Step(0.5);
  w.TapNode("tutorial_skip");
  w.scene.menus.menus->StartLevel(w.Apple());
  w.t.Frames(3);
  w.Paint(1000);
  ASSERT_TRUE(w.Apple().Completed());
  const int food = w.t.prefs().GetInt(PrefKeys::FOOD);
  const int images = w.t.prefs().GetInt(PrefKeys::IMAGES);
  ASSERT_GE(food, 1);
  w.t.Step(2.0);
  w.scene.levelComplete.popup->on_close_or_No_click();
  w.t.Step(1.0);
  AchievementsController* achievements = w.scene.progression.achievements;

  // Keep: the picture and its counts stay, no run starts.
  achievements->startTutorial();
  w.t.Step(0.6);
  ASSERT_NE(w.Find("confirm_keep"), nullptr);
  EXPECT_TRUE(w.Apple().Completed());
  w.TapNode("confirm_keep");
  w.t.Step(0.6);
  EXPECT_TRUE(w.Apple().Completed());
  EXPECT_EQ(w.tutorial->ShownStep(), 0);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::FOOD), food);

  // Yes: off the counts, afresh, at step 1.
  achievements->startTutorial();
  w.t.Step(0.6);
  w.TapNode("confirm_yes");
  w.t.Step(0.6);
  EXPECT_FALSE(w.Apple().Completed());
  EXPECT_EQ(w.tutorial->Progress(), 0.0);
  EXPECT_EQ(w.tutorial->ShownStep(), 1);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::FOOD), food - 1);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::IMAGES), images - 1);

  // Cells the player colored without finishing stay when the row is tapped.
  w.TapNode("tutorial_skip");
  w.scene.menus.menus->StartLevel(w.Apple());
  w.t.Frames(3);
  w.Paint(5);
  const double cells = w.tutorial->Progress();
  ASSERT_GT(cells, 0.0);
  achievements->startTutorial();
  w.t.Step(0.6);
  EXPECT_EQ(w.tutorial->ShownStep(), 1);
  EXPECT_EQ(w.tutorial->Progress(), cells);
}

TEST(Tutorial, SkippingEndsTheRunWhereverItIsAndTapsColorAgain) {
  TutorialWorld w;
  w.Stock(1, 1, 1);
  w.t.Step(3.5);
  w.TapNode("tutorial_picture");
  w.t.Step(1.0);
  ASSERT_EQ(w.tutorial->ShownStep(), 2);
  w.TapNode("tutorial_skip");
  w.t.Step(1.0);
  EXPECT_EQ(w.tutorial->ShownStep(), 0);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::Tutorial), 1);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::StartTutorial), 1);
  EXPECT_EQ(w.StockNow(), (std::array<int, 3>{1, 1, 1}));
  EXPECT_EQ(w.scene.menus.screens->VisibleScreenId(), "categories");
  // No watcher of the abandoned run fires later, and a tap colors.
  w.scene.menus.menus->StartLevel(w.Apple());
  w.t.Step(1.0);
  w.scene.game.scrollArea->ZoomInOnPosition({0.0f, 0.0f});
  w.t.Step(1.0);
  EXPECT_EQ(w.tutorial->ShownStep(), 0);
  w.gc->SelectColor(w.Apple().ColorNumbers()[size_t(w.CellAt(w.AreaCenter()).second)]
                                           [size_t(w.CellAt(w.AreaCenter()).first)]);
  w.t.Tap(w.AreaCenter());
  w.t.Frames(2);
  EXPECT_GT(w.tutorial->Progress(), 0.0);
}

// The first step's hand starts under the start panel, which hides the
// whole game: it keeps still there, so a screen waiting for the player
// draws nothing new, and presses again once the panel is gone.
TEST(TutorialHand, KeepsStillWhileCoveredAndPressesOnceUncovered) {
  TestHost t;
  Node* cover = t.root()->CreateChild("start_panel");
  Node* node = t.root()->CreateChild("hand");
  TutorialHand* hand = node->AddComponent<TutorialHand>();
  hand->icon = node->CreateChild("icon");
  hand->coveredBy = cover;
  auto pressedDuring = [&](double seconds) {
    bool moved = false;
    for (double passed = 0.0; passed < seconds; passed += t.frameSeconds) {
      t.Frames(1);
      moved = moved || hand->icon->rect.anchoredPosition != Vec2{} || hand->icon->localScale.x != 1.0f;
    }
    return moved;
  };
  EXPECT_FALSE(pressedDuring(2.0 * hand->periodSeconds));
  cover->SetActive(false);
  EXPECT_TRUE(pressedDuring(2.0 * hand->periodSeconds));
}

}  // namespace
}  // namespace tinto
