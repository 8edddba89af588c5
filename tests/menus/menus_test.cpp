// The menus: the screen switcher's slides and the calls it drops, the menu
// screens' direction and switching, the category rows
// (secret positions, the DAILY row's day labels and short rows), the
// placeholders, the player's works, and the picture tile's states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/object_pool.h"
#include "content/screens/builder.h"
#include "content/screens/menu_screens.h"
#include "menus/navigator.h"
#include "menus/picture_list_item.h"
#include "menus/screen.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "game/game_controller.h"
#include "model/texture_controller.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace tinto {
namespace {

// ---- the screen switcher

struct SwitcherTest : ::testing::Test {
  TestHost t;
  ScreenTransitionController* screens = nullptr;
  // Each switch as "from>to", in the order it was announced. The first one has an empty "from".
  std::vector<std::string> switches;

  void SetUp() override {
    screens = t.root()->CreateChild("switcher")->AddComponent<ScreenTransitionController>();
    for (const char* id : {"main", "categories", "library", "game"}) {
      Node* panel = t.root()->CreateChild(id);
      // Each panel fills its parent, so an x of 0 is on screen and 1080 either way is one full
      // width aside.
      panel->rect.Stretch();
      Screen* screen = panel->AddComponent<Screen>();
      screen->id = id;
      screens->screens.push_back(screen);
    }
    // Added before the first frame runs; a later listener would miss the two switches the start
    // itself makes.
    screens->OnSwitchingScreens.AddListener(
        [this](const std::string& from, const std::string& to) { switches.push_back(from + ">" + to); });
    t.Frames(1);
  }
  // Works for the ids registered in SetUp; the result is dereferenced without a check.
  float X(const char* id) { return screens->GetScreenInfo(id)->node()->rect.anchoredPosition.x; }
};

TEST_F(SwitcherTest, StartsOnMainWithCategoriesOverItAndSlidesTheOthersOff) {
  EXPECT_EQ(screens->CurrentScreenId(), "categories");
  EXPECT_EQ(X("main"), 0.0f);
  EXPECT_EQ(X("categories"), 0.0f);
  // A screen that has not been shown yet waits one width to the left, while main stays in place
  // beneath categories.
  EXPECT_EQ(X("library"), -1080.0f);
  EXPECT_EQ(switches, (std::vector<std::string>{">main", "main>categories"}));
}

// A forward slide brings the new screen in from the right and pushes the old one out to the left;
// back mirrors both signs. The second case returns to the screen the first one left, so each
// direction starts from a settled state.
TEST_F(SwitcherTest, ASlideInMovesThePreviousOutTheSameWayAndIgnoredCallsChangeNothing) {
  struct Case {
    const char* id;
    bool back;
    float fromX;      // where the new screen starts
    float previousX;  // where the previous one ends
  } const cases[] = {{"library", false, 1080.0f, -1080.0f}, {"categories", true, -1080.0f, 1080.0f}};
  const char* previous = "categories";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Clears the switches made so far, so that the single entry expected at the end belongs to
    // this case.
    switches.clear();
    screens->Show(c.id, c.back, true);
    // Checked before any frame runs: Show itself marks the slide as running and puts the new
    // screen at its starting edge.
    EXPECT_TRUE(screens->isAnimating);
    EXPECT_EQ(X(c.id), c.fromX);
    // Dropped while the slide runs, for the current id and for an unknown one.
    screens->Show("game", false, true);
    screens->Show(c.id, false, true);
    // Long enough for the slide to finish, which the next line confirms before the remaining calls
    // are tried.
    t.Frames(30);
    EXPECT_FALSE(screens->isAnimating);
    // With no slide running, the current id and an unknown one are still ignored: positions,
    // current id and the list of switches stay as they were.
    screens->Show(c.id, false, true);
    screens->Show("nowhere", false, true);
    EXPECT_EQ(X(c.id), 0.0f);
    EXPECT_EQ(X(previous), c.previousX);
    EXPECT_EQ(screens->CurrentScreenId(), c.id);
    EXPECT_EQ(switches, (std::vector<std::string>{std::string(previous) + ">" + c.id}));
    previous = c.id;
  }
}

TEST_F(SwitcherTest, AShowWithoutASlideLeavesThePreviousScreenBeneath) {
  screens->Show("library", false, false);
  EXPECT_EQ(X("library"), 0.0f);
  // Only a slide moves the previous screen aside. Here it keeps its place and the new one covers
  // it.
  EXPECT_EQ(X("categories"), 0.0f);
  EXPECT_FALSE(screens->isAnimating);
  EXPECT_EQ(screens->VisibleScreenId(), "library");
}

// ---- a small world for the lists

// A picture of `cells` cells of one color; `colored` of them done.
std::string PictureText(const std::string& id, int cells) {
  std::string text = "1\n" + id + "\nFalse,0\nFalse,0\n" + std::to_string(cells) + ",1\n";
  // The comma goes before each cell but the first, so 3 cells give "0,0,0" with nothing trailing.
  for (int i = 0; i < cells; ++i) text += i ? ",0" : "0";
  return text + "\n0,0,0";
}

// Colors the first cells of the only row and brings the remaining count and the player's list of
// steps in line with them: 4 of 10 leaves 6, or 40 percent. The number must not exceed the
// picture's cells. The completed flag is left alone, so a test that needs it sets it itself.
void Color(PictureInformation& p, int colored) {
  p.LoadPictureFile();
  p.InitProgress();
  for (int x = 0; x < colored; ++x) p.Progress()[0][size_t(x)] = -1;
  p.ColorsLeft()[0] = p.XCells() - colored;
  p.SetPlayerProgress(std::vector<ColoredCell>(size_t(colored)));
}

// The fixture has no SetUp: a test calls Build itself, because the catalog size and the day differ
// from test to test.
struct ListsTest : ::testing::Test {
  TestHost t;
  GameController* gc = nullptr;
  UIController* menus = nullptr;
  std::shared_ptr<ObjectPool> pool;
  Navigator* nav = nullptr;
  std::vector<Node*> rows;

  // Builds 14 categories and as many rows. A category's place in the names list is its row number,
  // so row 0 is DAILY, 3 is FASHION and 11 is CAT. No first daily date is set, so the setup's
  // default applies.
  void Build(int picturesPerCategory, LocalDateTime today) {
    GameController::Setup setup;
    const char* names[] = {"DAILY", "FOOD", "ANIMALS", "FASHION", "EMOJI", "LOVE", "UNICORN",
                           "FLOWERS", "ICE CREAM", "PEOPLE", "SPORT", "CAT", "PUPPY", "GAME"};
    for (int c = 0; c < 14; ++c) {
      CategoryInfo category;
      category.displayName = names[c];
      for (int i = 0; i < picturesPerCategory; ++i) {
        // Ids join the name and the index, as in "DAILY31". With ten cells a picture, each colored
        // cell is worth ten percent.
        category.pictureFiles.push_back(PictureText(std::string(names[c]) + std::to_string(i), 10));
      }
      setup.categoryInfos.push_back(std::move(category));
    }
    Node* controllers = t.root()->CreateChild("controllers");
    controllers->AddComponent<TextureController>();
    gc = controllers->AddComponent<GameController>(std::move(setup));
    controllers->AddComponent<ScreenTransitionController>();
    nav = controllers->AddComponent<Navigator>();
    gc->SetNavigation(nav);
    menus = controllers->AddComponent<UIController>();
    // Sets the feed's day from the argument, so the daily labels do not depend on the host's
    // clock.
    menus->dailyFeed().StartAt(today);
    menus->SetUseCategories(false);
    // The picture tiles are the game's own.
    Node* templates = t.root()->CreateChild("templates");
    templates->SetActive(false);
    Node* tile = PictureTileTemplate(ScreenBuilder(t.host, ""), templates);
    menus->lists().SetTemplates(tile, nullptr);
    // A pool of the test's own on the same template, for tests that fill a list or place a tile
    // directly.
    pool = std::make_shared<ObjectPool>(tile, 1, ObjectPool::CreatePoolContainer(t.root()));
    for (int r = 0; r < 14; ++r) {
      Node* row = t.root()->CreateChild("row");
      row->tag = "picturecont";
      rows.push_back(row);
    }
    menus->lists().SetLibrary(t.root()->CreateChild("library"), nullptr, nullptr);
    menus->lists().SetWorks(nullptr, t.root()->CreateChild("in_progress"), t.root()->CreateChild("done"));
    // With no delay, the rows are filled within the few frames that follow SetupRows.
    menus->lists().SetFirstFillDelay(0.0f);
    t.Frames(2);
    menus->lists().SetupRows();
    t.Frames(3);
  }
  std::vector<std::string> DayLabels() {
    std::vector<std::string> labels;
    for (PictureListItem* tile : menus->lists().RowTiles(0)) labels.push_back(tile->dayDaily->text);
    return labels;
  }
};

TEST_F(ListsTest, SecretPicturesSitWhereTheirRowSaysForSevenAndElevenTiles) {
  // Twelve pictures a category are enough to fill the longer row of eleven.
  Build(12, {2026, 5, 10, 12, 0, 0, 0, 0});
  for (int length : {7, 11}) {
    SCOPED_TRACE(length);
    PictureLists& lists = menus->lists();
    lists.SetRowLength(length);
    // Starts at 1 because row 0 is DAILY, which has its own tests.
    for (int row = 1; row < 14; ++row) lists.UpdateRow(row, true);
    // Zero-based positions of the secret tiles in a row, from left to right.
    auto secrets = [&](int row) {
      std::vector<int> at;
      for (int i = 0; i < int(lists.RowTiles(row).size()); ++i) {
        if (lists.RowTiles(row)[size_t(i)]->pictureInfo->isSecret) at.push_back(i);
      }
      return at;
    };
    EXPECT_EQ(lists.RowTiles(1).size(), size_t(length));
    EXPECT_EQ(secrets(3), std::vector<int>{});  // FASHION never
    EXPECT_EQ(secrets(11), length == 7 ? std::vector<int>{} : std::vector<int>{10});  // CAT
    // A secret position counts only if the row reaches it: ANIMALS has 5 and 9, and a row of seven
    // ends at 6. CAT's position 10 is the last tile of eleven.
    EXPECT_EQ(secrets(2), length == 7 ? std::vector<int>{5} : (std::vector<int>{5, 9}));
    EXPECT_EQ(lists.RowTiles(4)[0]->pictureInfo->achievementIds, 5);
    // The last tile carries the category's see-all.
    EXPECT_TRUE(lists.RowTiles(1).back()->SeeAllPicture->activeSelf());
    EXPECT_FALSE(lists.RowTiles(1).front()->SeeAllPicture->activeSelf());
  }
}

// The 40 pictures belong to 1 December 2019 ... 9 January 2020.
TEST_F(ListsTest, EachDailyTileIsLabelledWithItsOwnPicturesDate) {
  // The row leaves out the picture of the current day and starts one earlier. On 2 January at
  // 10:00 the day's own picture is 32, so the row begins with DAILY31, labelled 1. From 18:00 on,
  // the day's picture is 33 and the row begins with DAILY32.
  struct Case {
    LocalDateTime today;
    const char* newest;
    std::vector<std::string> labels;
  } const cases[] = {
      {{2020, 1, 2, 10, 0, 0, 0, 0}, "DAILY31", {"1", "31", "30", "29", "28", "27", "26"}},
      // Started after 18:00, or living through the release (today moves to it).
      {{2020, 1, 2, 19, 0, 0, 0, 0}, "DAILY32", {"2", "1", "31", "30", "29", "28", "27"}},
      {{2020, 1, 2, 18, 0, 0, 0, 0}, "DAILY32", {"2", "1", "31", "30", "29", "28", "27"}},
      // Long after the catalog ran out: its last pictures with their dates.
      {{2026, 3, 2, 10, 0, 0, 0, 0}, "DAILY39", {"9", "8", "7", "6", "5", "4", "3"}},
  };
  Build(40, cases[0].today);
  menus->lists().SetRowLength(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newest);
    // Moves the feed to another day in the same world; the row shows it once UpdateRow has rebuilt
    // the tiles.
    menus->dailyFeed().StartAt(c.today);
    menus->lists().UpdateRow(0, true);
    EXPECT_EQ(DayLabels(), c.labels);
    EXPECT_EQ(menus->lists().RowTiles(0)[0]->pictureInfo->Id(), c.newest);
  }
}

TEST_F(ListsTest, ADailyRowWithFewerReleasedPicturesThanTilesShowsOnlyThose) {
  Build(40, {2026, 5, 10, 12, 0, 0, 0, 0});
  menus->lists().SetRowLength(7);
  menus->dailyFeed().StartAt({2019, 12, 4, 19, 0, 0, 0, 0});  // three days after the first release
  menus->lists().UpdateRow(0, true);
  std::vector<std::string> shown;
  for (PictureListItem* tile : menus->lists().RowTiles(0)) shown.push_back(tile->pictureInfo->Id());
  // At 19:00 on 4 December the picture of 5 December, DAILY4, is already out and is the day's own,
  // which leaves four for the row.
  EXPECT_EQ(shown, (std::vector<std::string>{"DAILY3", "DAILY2", "DAILY1", "DAILY0"}));
  // The row keeps its seven children and switches the surplus off, so the active flag has to be
  // checked, not the number of children.
  ASSERT_EQ(rows[0]->children().size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(rows[0]->children()[i]->activeSelf(), i < 4) << i;
}

TEST_F(ListsTest, AListKeepsOnePlaceholderPerPictureAndStartsAtItsOrigin) {
  Build(3, {2026, 5, 10, 12, 0, 0, 0, 0});
  Node* grid = t.root()->CreateChild("grid");
  std::vector<PictureListItem*> tiles;
  // One grid and one tile list go through shrinking, growing and emptying, so tiles left from the
  // previous size would show up in the count.
  for (int n : {5, 2, 9, 0}) {
    // Moved away before each call, so the origin found afterwards was set by the call.
    grid->rect.anchoredPosition = {40.0f, -300.0f};
    menus->lists().SetupItemList(grid, tiles, n, *pool);
    int live = 0;
    // Counts active children only, since surplus ones may stay in the grid switched off.
    for (const auto& child : grid->children()) live += child->activeSelf() ? 1 : 0;
    EXPECT_EQ(live, n);
    EXPECT_EQ(grid->rect.anchoredPosition, (Vec2{0.0f, 0.0f}));
  }
}

TEST_F(ListsTest, TheWorksListNewestFirstAndLeaveOutWhatIsBarelyStarted) {
  Build(3, {2026, 5, 10, 12, 0, 0, 0, 0});
  PictureInformation& food = *gc->State().CategoryInfos()[1].PictureInfos[0];
  PictureInformation& cat = *gc->State().CategoryInfos()[11].PictureInfos[0];
  PictureInformation& done = *gc->State().CategoryInfos()[2].PictureInfos[0];
  PictureInformation& barely = *gc->State().CategoryInfos()[3].PictureInfos[0];
  // Two pictures in progress, at 30 and 50 percent, and one fully colored and flagged as
  // completed.
  Color(food, 3);
  Color(cat, 5);
  Color(done, 10);
  done.SetCompleted(true);
  // Barely started: not one percent of a large picture.
  barely.LoadPictureFile();
  for (PictureInformation* p : {&food, &done, &barely, &cat}) gc->State().AddPlayedPicture(p);
  // Added last, so it is the newest in play order. It is listed although none of its cells is
  // colored.
  PictureInformation* large = gc->State().AddUserCreatedPicture(PictureText("custom_1", 200));
  ASSERT_NE(large, nullptr);
  PictureLists& lists = menus->lists();
  // Sorts the played pictures into those in progress and those done; the tiles are built from that
  // result, so this call comes first.
  lists.UpdateMyWorksPictureInfos();
  lists.SetupInProgressItemList();
  std::vector<std::string> shown;
  for (PictureListItem* tile : lists.ProgressedTiles()) shown.push_back(tile->pictureInfo->Id());
  // Reversed back into play order: the tile at the top holds the newest.
  EXPECT_EQ(shown, (std::vector<std::string>{"FOOD0", "CAT0", "custom_1"}));
  // The container's children are placeholders, and the tile is the first child of its placeholder.
  EXPECT_EQ(lists.GetProgressContainer()->children()[0]->children()[0]->GetComponent<PictureListItem>()
                ->pictureInfo->Id(),
            "custom_1");
  EXPECT_EQ(lists.GetDoneQuantity(), 1);
  EXPECT_EQ(lists.CompletedPictures()[0]->Id(), "ANIMALS0");
}

TEST_F(ListsTest, BackFromAPictureTheLibraryBuildsOnlyThatPicturesPreviewAgain) {
  Build(4, {2026, 5, 10, 12, 0, 0, 0, 0});
  PictureLists& lists = menus->lists();
  lists.SetupLibraryItemList();
  t.Frames(2);
  // 14 categories of 4 pictures each.
  ASSERT_EQ(lists.LibraryTiles().size(), 56u);
  std::vector<Texture*> before;
  // Textures are compared by address: a changed pointer means the preview was built again.
  for (PictureListItem* tile : lists.LibraryTiles()) before.push_back(tile->textureImage->texture.get());
  PictureInformation& played = *lists.LibraryPictures()[5];
  Color(played, 4);
  played.ReloadGrayscale = true;  // as coloring a cell does
  nav->Go(Place::Library);
  // The return from a picture is what refreshes the list here; the step before only names the
  // library as the place to return to.
  nav->Take(Way::PictureBack);
  t.Frames(2);
  ASSERT_EQ(lists.LibraryTiles().size(), 56u);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(lists.LibraryTiles()[i]->textureImage->texture.get() != before[i], i == 5) << i;
  }
  // Four of ten cells are colored, so the tile's text is refreshed together with its preview.
  EXPECT_EQ(lists.LibraryTiles()[5]->progressText->text, "40");
}

TEST_F(ListsTest, TheCreateTabWithoutACreateScreenLeavesTheMenusOnScreen) {
  Build(1, {2026, 5, 10, 12, 0, 0, 0, 0});
  FakeDeviceServices fakes;
  DeviceServices services = fakes.services();
  t.UseDevice(&services);
  Node* categories = t.root()->CreateChild("categories");
  categories->AddComponent<Screen>()->id = "categories";
  // Registered with the navigator, so that it could be switched off by a change of screen; the
  // test checks that it is not.
  nav->AddScreenObject(categories);
  nav->OpenCreateScreen();
  t.Frames(1);
  EXPECT_TRUE(categories->activeSelf());
  EXPECT_FALSE(nav->place().isCreate());
  // The host belongs to the fixture and outlives this function, while the services are locals.
  // Detaching them keeps the host from holding a dangling pointer.
  t.UseDevice(nullptr);
}

// ---- the picture tile

struct TileTest : ListsTest {
  // Owns each picture for the whole test. Tiles from earlier Place calls stay set up while later
  // ones run, so their pictures must stay alive.
  std::vector<std::unique_ptr<PictureInformation>> keep;
  PictureListItem* tile = nullptr;
  PictureInformation* picture = nullptr;
  int clicked = 0;
  int deleted = 0;

  // Builds the world on the first call and takes one more tile from the pool on each call. The
  // members tile and picture then point at the newest pair.
  void Place(int cells, int colored, bool secret, bool completedItem) {
    if (!gc) Build(1, {2026, 5, 10, 12, 0, 0, 0, 0});
    keep.push_back(std::make_unique<PictureInformation>(PictureText("tile" + std::to_string(keep.size()), cells)));
    picture = keep.back().get();
    Color(*picture, colored);
    picture->isSecret = secret;
    tile = pool->GetObject<PictureListItem>(t.root());
    // The handlers only count, so a test sees what the tile reports without a picture being opened
    // or erased by them.
    tile->OnItemClicked = [this](PictureInformation&) { ++clicked; };
    tile->OnItemDeleted = [this](PictureInformation&) { ++deleted; };
    tile->Setup(*picture, completedItem);
    t.Frames(1);
  }
};

TEST_F(TileTest, AFinishedPictureShowsItsMarkAndOneShortOfItShowsNinetyNinePercent) {
  // Neither the completed flag nor the completed-item argument is set, so the mark follows from
  // the colored cells.
  Place(1000, 1000, false, false);
  EXPECT_TRUE(tile->completedIcon->activeSelf());
  EXPECT_FALSE(tile->progressText->node()->activeSelf());
  Place(1000, 999, false, false);
  EXPECT_FALSE(tile->completedIcon->activeSelf());
  EXPECT_TRUE(tile->progressText->node()->activeSelf());
  EXPECT_TRUE(tile->percentText->node()->activeSelf());
  // 999 of 1000 is 99.9 percent. The text cuts the fraction, so an unfinished picture does not
  // read 100.
  EXPECT_EQ(tile->progressText->text, "99");
}

TEST_F(TileTest, ASecretPictureShowsItsBadgeInOrangeUntilItIsFinished) {
  struct Case {
    int colored;
    bool badge;
    // Spelled with its namespace because the helper function Color above hides the type of the
    // same name.
    tinto::Color text;
  } const cases[] = {{4, true, PictureListItem::kSecretTextColor},
                     {10, false, PictureListItem::kTileTextColor}};
  for (const Case& c : cases) {
    Place(10, c.colored, true, false);
    EXPECT_EQ(tile->secret->activeSelf(), c.badge) << c.colored;
    EXPECT_EQ(tile->progressText->color, c.text) << c.colored;
    EXPECT_EQ(tile->dayDaily->color, c.text) << c.colored;
  }
}

TEST_F(TileTest, ATapOpensThePictureOnceAndAFinishedOnesChoiceIsFollowed) {
  Place(10, 4, false, false);
  tile->OnClicked();
  EXPECT_EQ(clicked, 1);
  // The tap also records the tile's node as the game's active item.
  EXPECT_EQ(gc->ActivePictureListItem(), tile->node());

  // What the popup hands back and what must follow from it. The deletes column counts calls of the
  // tile's handler; the tile does not clear the progress itself on "delete", while on "restart" it
  // clears it and then opens the picture.
  struct Case {
    bool cancelled;
    PopupData out;
    int clicks;
    int deletes;
    bool progressCleared;
  };
  // The last four rows must do nothing: a cancelled popup even with a valid choice, an empty
  // answer, a value that is not a string, and an unknown word.
  const Case cases[] = {
      {false, {std::string("continue")}, 1, 0, false},
      {false, {std::string("restart")}, 1, 0, true},
      {false, {std::string("delete")}, 0, 1, false},
      {true, {std::string("continue")}, 0, 0, false},
      {false, {}, 0, 0, false},
      {false, {42}, 0, 0, false},
      {false, {std::string("dance")}, 0, 0, false},
  };
  for (const Case& c : cases) {
    // A new finished picture for each case, since "restart" wipes the one it is given.
    Place(10, 10, false, true);
    clicked = deleted = 0;
    // Calls the tile's handler for the closed popup directly, so no popup has to be shown.
    tile->OnItemPopupClosed(c.cancelled, c.out);
    EXPECT_EQ(clicked, c.clicks);
    EXPECT_EQ(deleted, c.deletes);
    EXPECT_EQ(!picture->HasProgress(), c.progressCleared);
  }
}

}  // namespace
}  // namespace tinto
