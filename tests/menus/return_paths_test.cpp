// Every way back, on the whole game's world: where the player starts (the
// place flags, reached the way the player reaches them), what they do (the
// back key, the coloring screen's back button, more pictures, the close of
// a popup that returns to the menu, the level-complete popup's buttons),
// and where they end up: the screen shown, the flags set, the tab lit and
// the list they return to showing the picture's new progress. New ways
// back (the create screen's) add rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/level_complete_popup.h"
#include "menus/permissions_popup.h"
#include "menus/picture_choice_popup.h"
#include "tests/menus/scene_fixture.h"

namespace tinto {
namespace {

// ---- where the player starts

void OnTheOverview(SceneWorld&) {}
void OnTheProfile(SceneWorld& w) { w.Tap("tab_profile"); }
void OnTheSettings(SceneWorld& w) {
  w.Tap("tab_profile");
  w.Tap("settings_button");
}
void OnThePrivacyPage(SceneWorld& w) {
  OnTheSettings(w);
  w.Tap("privacy");
}
void InFoodsLibrary(SceneWorld& w) { w.Tap("category_FOOD/see_all"); }
void OnTheDailyFeed(SceneWorld& w) { w.Tap("category_DAILY/name"); }
void OnTheCreateScreen(SceneWorld& w) {
  w.Tap("tab_create");
  ASSERT_EQ(w.Screen(), "create");
}

// A picture half colored, opened from a list.
void HalfColored(SceneWorld& w) {
  w.gc->ColorCell(0, 0, 0);
  w.t.Frames(2);
}
void PictureFromTheLibrary(SceneWorld& w) {
  InFoodsLibrary(w);
  w.Tap("library_grid/food_a");
  HalfColored(w);
}
void PictureFromTheOverview(SceneWorld& w) {
  w.Tap("row_1_tiles/food_a");
  HalfColored(w);
}
void PictureFromTheDailyFeed(SceneWorld& w) {
  OnTheDailyFeed(w);
  w.menus->OnPictureItemClicked(*w.Picture("daily_a"));
  w.Settle();
  HalfColored(w);
}
// Half colored from the overview, back, then opened again from the
// profile's In progress list.
void PictureFromTheProfile(SceneWorld& w) {
  PictureFromTheOverview(w);
  w.Tap("GameScreen/back");
  w.Tap("tab_profile");
  w.Tap("tab_in_progress");
  w.Tap("in_progress_grid/food_a");
  ASSERT_EQ(w.Screen(), "game");
}
// Made the way the create screen makes one (kept in memory: the world has no
// data folder).
void PictureFromAPhoto(SceneWorld& w) {
  w.menus->OnPictureItemClicked(*w.gc->State().AddUserCreatedPicture(SceneWorld::Pair("custom_1")));
  w.Settle();
}
// Finished, with the level-complete popup open over it.
void FinishedFromTheLibrary(SceneWorld& w) {
  PictureFromTheLibrary(w);
  w.gc->ColorCell(1, 0, 0);
  w.gc->AfterColoring();
  w.t.Step(1.5);
}
void FinishedFromTheOverview(SceneWorld& w) {
  PictureFromTheOverview(w);
  w.gc->ColorCell(1, 0, 0);
  w.gc->AfterColoring();
  w.t.Step(1.5);
}

// ---- what the player does

void BackKey(SceneWorld& w) {
  w.t.Key("Escape");
  w.Settle();
}
void BackButton(SceneWorld& w) { w.Tap("GameScreen/back"); }
// The completion view's button, under the level-complete popup.
void MorePictures(SceneWorld& w) { w.Press("well_done/more_pictures"); }
void PopupClose(SceneWorld& w) {
  w.nav->Take(Way::PopupClosed);
  w.Settle();
}
void Continue(SceneWorld& w) { w.Tap("level_complete_popup/continue"); }
void Close(SceneWorld& w) { w.Tap("level_complete_popup/close"); }
void CameraRefusedThenOk(SceneWorld& w) {
  w.fakes.permissions.Refuse(Permission::Camera);
  w.Tap("tab_create");
  ASSERT_EQ(w.Popups(), "permissions_popup_camera");
  w.Tap("permissions_popup_camera/ok");
}
void CameraRefusedThenClose(SceneWorld& w) {
  w.fakes.permissions.Refuse(Permission::Camera);
  w.Tap("tab_create");
  ASSERT_EQ(w.Popups(), "permissions_popup_camera");
  w.Tap("permissions_popup_camera/close");
}
// Finished from the daily feed, then Continue and the Library tab.
void FinishedFromTheDailyFeedThenTheLibraryTab(SceneWorld& w) {
  PictureFromTheDailyFeed(w);
  w.gc->ColorCell(1, 0, 0);
  w.gc->AfterColoring();
  w.t.Step(1.5);
  Continue(w);
}
void LibraryTab(SceneWorld& w) { w.Tap("tab_library"); }

struct Row {
  const char* name;
  std::function<void(SceneWorld&)> start;
  std::function<void(SceneWorld&)> action;
  const char* screen;
  const char* flags;
  const char* tab;
  // The list tile of the picture played, and what it must show ("" for none).
  const char* tile;
  const char* shows;
};

TEST(ReturnPaths, EveryWayBackEndsWhereTheFlagsSay) {
  const Row rows[] = {
      // The back key.
      {"overview: the root", OnTheOverview, BackKey, "categories", "isCategory", "library", "", ""},
      {"profile: a root too", OnTheProfile, BackKey, "profile", "isProfile", "profile", "", ""},
      {"settings: back to the profile", OnTheSettings, BackKey, "profile", "isProfile", "profile", "", ""},
      {"settings' privacy page: back to the settings", OnThePrivacyPage, BackKey, "settings",
       "isSetting", "profile", "", ""},
      {"library: back to the overview", InFoodsLibrary, BackKey, "categories", "isCategory",
       "library", "", ""},
      {"daily feed: back to the overview", OnTheDailyFeed, BackKey, "categories", "isCategory",
       "library", "", ""},
      {"open picture without its popup: nothing", PictureFromTheLibrary, BackKey, "game",
       "isSound,libraryscreen", "library", "", ""},
      {"finished picture under its popup: more pictures", FinishedFromTheLibrary, BackKey,
       "library", "isLibrary,libraryscreen", "library", "library_grid/food_a", "done"},
      // The coloring screen's back button.
      {"back to the library, its list refreshed", PictureFromTheLibrary, BackButton, "library",
       "isLibrary,libraryscreen", "library", "library_grid/food_a", "50"},
      {"back to the overview, its row refreshed", PictureFromTheOverview, BackButton, "categories",
       "isCategory", "library", "row_1_tiles/food_a", "50"},
      {"back to the daily feed", PictureFromTheDailyFeed, BackButton, "daily",
       "isDaily,isdailysccreen", "library", "", ""},
      {"back from a picture opened from the profile: the profile tab is not lit on the categories screen",
       PictureFromTheProfile, BackButton, "categories", "isCategory", "library", "row_1_tiles/food_a", "50"},
      {"a picture from a photo: back to the create screen", PictureFromAPhoto, BackButton,
       "create", "isCategory,isCreate", "library", "", ""},
      // The create screen's camera, without a photo in preview: back to the menus.
      {"create screen: back to the overview", OnTheCreateScreen, BackKey, "categories",
       "isCategory,transited", "library", "", ""},
      // More pictures from the completion view.
      {"more pictures: the library", FinishedFromTheLibrary, MorePictures, "library",
       "isLibrary,libraryscreen", "library", "library_grid/food_a", "done"},
      {"more pictures: the overview", FinishedFromTheOverview, MorePictures, "categories",
       "isCategory", "library", "row_1_tiles/food_a", "done"},
      // The level-complete popup.
      {"continue: the profile", FinishedFromTheOverview, Continue, "profile", "isProfile",
       "profile", "", ""},
      {"close: the profile", FinishedFromTheLibrary, Close, "profile", "isProfile",
       "profile", "", ""},
      // Closing a popup that returns to the menu.
      {"popup closed over an open picture: the picture stays", PictureFromTheOverview, PopupClose,
       "game", "isSound", "library", "", ""},
      {"popup closed on the profile", OnTheProfile, PopupClose, "profile", "isProfile", "profile",
       "", ""},
      {"camera refused, OK: the overview", OnTheOverview, CameraRefusedThenOk, "categories",
       "isCategory", "library", "", ""},
      {"camera refused, closed: the overview", OnTheOverview, CameraRefusedThenClose, "categories",
       "isCategory", "library", "", ""},
      // A list shows what was finished elsewhere.
      {"finished from the feed: its row on the overview", FinishedFromTheDailyFeedThenTheLibraryTab,
       LibraryTab, "categories", "isCategory", "library", "row_0_tiles/daily_a", "done"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SceneWorld w;
    row.start(w);
    row.action(w);
    if (row.screen) {
      EXPECT_EQ(w.Screen(), row.screen);
    }
    EXPECT_EQ(w.Flags(), row.flags);
    EXPECT_EQ(w.LitTab(), row.tab);
    if (*row.tile) {
      const std::string tile = row.tile;
      const size_t slash = tile.rfind('/');
      EXPECT_EQ(w.Tile(tile.substr(0, slash), tile.substr(slash + 1)), row.shows);
    }
    // Every way back leaves no popup behind.
    EXPECT_EQ(w.Popups(), "none");
  }
}

// A photo in preview stands in for the create screen's own; the camera's
// restart only records that the back key asked for it.
TEST(ReturnPaths, TheBackKeyOnTheCreateScreenGoesBackToTheCameraFromAPreviewElseToTheMenus) {
  SceneWorld w;
  OnTheCreateScreen(w);
  int restarts = 0;
  Node* preview = w.t.root()->CreateChild("preview");
  w.nav->backControls.createPreview = preview;
  w.nav->backControls.restartCamera = [&] { ++restarts; };
  BackKey(w);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(w.Screen(), "create");
  preview->SetActive(false);
  BackKey(w);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(w.Screen(), "categories");
  // The create tab keeps the overview's flag under the create screen's.
  EXPECT_EQ(w.Flags(), "isCategory,transited");
}

TEST(ReturnPaths, MorePicturesHidesTheLevelCompletePopupHalfASecondLater) {
  SceneWorld w;
  FinishedFromTheLibrary(w);
  Node* popup = w.scene.levelComplete.popup->node();
  ASSERT_TRUE(popup->activeSelf());
  w.t.Key("Escape");
  w.t.Step(0.4);
  EXPECT_TRUE(popup->activeSelf());
  w.t.Step(0.2);
  EXPECT_FALSE(popup->activeSelf());
}

TEST(ReturnPaths, TheLibraryComesBackAtItsScrollPosition) {
  SceneWorld w;
  InFoodsLibrary(w);
  Node* grid = w.menus->lists().LibraryGrid();
  grid->rect.anchoredPosition.y = 400.0f;
  w.Tap("library_grid/food_more_9");
  BackButton(w);
  EXPECT_EQ(w.Screen(), "library");
  EXPECT_FLOAT_EQ(grid->rect.anchoredPosition.y, 400.0f);
}

// The rows are laid out again only for a picture that changed: a visit to
// the profile and back keeps a row where the player scrolled it.
TEST(ReturnPaths, TheCategoriesKeepARowsScrollWhenNothingInItChanged) {
  SceneWorld w;
  FinishedFromTheOverview(w);
  Continue(w);
  w.Tap("tab_library");
  ASSERT_EQ(w.Tile("row_1_tiles", "food_a"), "done");
  Node* row = w.Find("row_1_tiles");
  row->rect.anchoredPosition.x = -300.0f;
  w.Tap("tab_profile");
  w.Tap("tab_library");
  EXPECT_EQ(w.Screen(), "categories");
  EXPECT_FLOAT_EQ(row->rect.anchoredPosition.x, -300.0f);
}

TEST(ReturnPaths, ContinueShowsTheFinishedPictureAmongTheDoneOnes) {
  SceneWorld w;
  FinishedFromTheOverview(w);
  Continue(w);
  w.Tap("tab_done");
  EXPECT_EQ(w.Tile("done_grid", "food_a"), "done");
}

// Continue leaves the switcher on the main frame; a picture opened from the
// profile then slides the frame away with it. Back must bring the menus
// back into view, not a list inside a frame that is off screen.
TEST(ReturnPaths, BackFromAPictureOpenedAfterContinueShowsTheMenusInView) {
  SceneWorld w;
  FinishedFromTheOverview(w);
  Continue(w);
  w.Tap("tab_done");
  w.Tap("done_grid/food_a");
  ASSERT_EQ(w.Screen(), "game");
  BackButton(w);
  EXPECT_EQ(w.Screen(), "categories");
  // The tab lit is the one of the screen shown, not the profile's.
  EXPECT_EQ(w.LitTab(), "library");
  Node* frame = w.screens->GetScreenInfo(ScreenTransitionController::MainScreenId)->RectT();
  EXPECT_TRUE(frame->activeInHierarchy());
  EXPECT_FLOAT_EQ(frame->rect.anchoredPosition.x, 0.0f);
  Node* categories = w.screens->GetScreenInfo("categories")->RectT();
  EXPECT_TRUE(categories->activeInHierarchy());
  EXPECT_FLOAT_EQ(categories->rect.anchoredPosition.x, 0.0f);
}

}  // namespace
}  // namespace tinto

namespace tinto {
namespace {

// Asks for two moves in one frame and notes where the player was meanwhile.
class TwoMoves : public Component {
  TINTO_COMPONENT(TwoMoves)

 public:
  bool armed = false;
  std::string placeDuringTheFrame;

 protected:
  void Update() override {
    if (!armed) return;
    armed = false;
    Navigator* nav = Navigator::Instance(world());
    nav->Go(Place::Profile);
    nav->Go(Place::Settings);
    placeDuringTheFrame = nav->place().isCategory() ? "categories" : "moved";
  }
};

// The tabs' press look gives way to the lit tab on release: back from a
// picture opened from the profile, a press on the profile tab that slides
// off it (no tap) leaves the library tab lit, not the profile's.
TEST(ReturnPaths, APressSlidOffATabLeavesTheTabOfTheScreenShownLit) {
  SceneWorld w;
  PictureFromTheProfile(w);
  BackButton(w);
  ASSERT_EQ(w.LitTab(), "library");
  const Vec2 tab = TestHost::CenterOf(w.Find("tab_profile"));
  w.t.Press(tab);
  w.t.Frames(2);
  w.t.Move(tab + Vec2{0.0f, 600.0f});
  w.t.Frames(2);
  w.t.Release(tab + Vec2{0.0f, 600.0f});
  w.Settle();
  EXPECT_EQ(w.Screen(), "categories");
  EXPECT_EQ(w.LitTab(), "library");
}

// A plain move sets the place alone (the library's flag says the list is a
// library), and brings its screen, its tab and the bar with it.
TEST(Navigator, AMoveSetsThePlaceItsScreenAndItsTabTogether) {
  struct Case {
    const char* name;
    std::function<void(SceneWorld&)> start;
    Place to;
    const char* flags;
    const char* screen;
    const char* tab;
  } const cases[] = {
      {"categories", InFoodsLibrary, Place::Categories, "isCategory", "categories", "library"},
      {"library", OnTheProfile, Place::Library, "isLibrary,libraryscreen", "library", "library"},
      {"daily feed", InFoodsLibrary, Place::Daily, "isDaily", "daily", "library"},
      {"profile", InFoodsLibrary, Place::Profile, "isProfile", "profile", "profile"},
      {"settings", InFoodsLibrary, Place::Settings, "isSetting", "settings", "profile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneWorld w;
    c.start(w);
    w.nav->Go(c.to);
    w.Settle();
    EXPECT_EQ(w.Flags(), c.flags);
    EXPECT_EQ(w.Screen(), c.screen);
    EXPECT_EQ(w.LitTab(), c.tab);
    EXPECT_TRUE(w.nav->bottomBar.bar->activeSelf());
  }
}

// Moves asked during a frame take effect at its end, both and in order: the
// player ends where the second one leads, with its screen and tab.
TEST(Navigator, TwoMovesInOneFrameBothHappenAtItsEndTheLastDeciding) {
  SceneWorld w;
  TwoMoves* moves = w.t.root()->CreateChild("two_moves")->AddComponent<TwoMoves>();
  w.t.Frames(1);
  moves->armed = true;
  w.t.Frames(1);
  EXPECT_EQ(moves->placeDuringTheFrame, "categories");
  w.Settle();
  EXPECT_EQ(w.Flags(), "isSetting");
  EXPECT_EQ(w.Screen(), "settings");
  EXPECT_EQ(w.LitTab(), "profile");
}

}  // namespace
}  // namespace tinto
