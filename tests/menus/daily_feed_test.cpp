// The daily feed: the number of released pictures around 18:00, the
// countdowns, the release during a run, month boundaries and the sticky
// month panel, a month finished in full, the secret header picture, and
// playing the header picture with and without a network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/daily_feed.h"
#include "content/screens/builder.h"
#include "content/screens/menu_screens.h"
#include "menus/picture_list_item.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "game/game_controller.h"
#include "model/texture_controller.h"
#include "platform/device/device_services.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "popups/popup_controller.h"
#include "services/no_connection_notice.h"

namespace tinto {
namespace {

// Picture i belongs to the day i days after this date: 0 is 1 December 2026, 31 is 1 January, 40
// is 10 January, 61 is 31 January and 62 is 1 February. The tests write these indexes out as plain
// numbers, so another date here shifts them all.
constexpr LocalDateTime kFirstDaily{2026, 12, 1, 0, 0, 0, 0, 0};
// The last index, 69, falls on 8 February 2027. The tests around 31 January read picture 62, so
// the catalog needs at least 63 entries.
constexpr int kDailyPictures = 70;

// The result starts a world's clock and is also what SetUtcMilliseconds takes later, so tests give
// both as wall-clock times.
double At(int y, int m, int d, int hh, int mm, int ss, int ms = 0) {
  return double(LocalDateTime{y, m, d, hh, mm, ss, ms, 0}.ToEpochMilliseconds());
}

// One color on a grid two cells wide and one high. Finish relies on this size when it writes cells
// 0 and 1 of row 0.
std::string PictureText(const std::string& id) {
  return "1\n" + id + "\nFalse,0\nFalse,0\n2,1\n0,0\n0.2,0.4,0.9";
}

// Brings a picture to its finished state without playing it: -1 marks a colored cell, and no cell
// of color 0 is left. Loading and InitProgress come first because the lines after them index
// straight into the progress arrays.
void Finish(PictureInformation& p) {
  p.LoadPictureFile();
  p.InitProgress();
  p.Progress()[0][0] = p.Progress()[0][1] = -1;
  p.ColorsLeft()[0] = 0;
  p.SetCompleted(true);
}

struct FeedWorld {
  // The device services outlive the world that uses them.
  FakeDeviceServices fakes;
  // Members are initialized in declaration order and destroyed in reverse, so fakes has to stand
  // above this line, and the host that receives a pointer to device has to stand below it.
  DeviceServices device = fakes.services();
  TestHost t;
  GameController* gc = nullptr;
  UIController* menus = nullptr;
  DailyFeed::Header header;
  Text* timer = nullptr;
  Text* monthUp = nullptr;
  Text* countUp = nullptr;
  Text* count = nullptr;
  Node* netPanel = nullptr;
  Node* content = nullptr;
  Node* sticky = nullptr;

  explicit FeedWorld(double localMs) : t(localMs) {
    t.UseDevice(&device);
    GameController::Setup setup;
    setup.firstDailyDate = kFirstDaily;
    CategoryInfo daily;
    daily.displayName = "DAILY";
    for (int i = 0; i < kDailyPictures; ++i) daily.pictureFiles.push_back(PictureText("daily" + std::to_string(i)));
    setup.categoryInfos.push_back(std::move(daily));
    Node* controllers = t.root()->CreateChild("controllers");
    controllers->AddComponent<TextureController>();
    gc = controllers->AddComponent<GameController>(std::move(setup));
    netPanel = t.root()->CreateChild("no connection");
    // Starts switched off, so that finding it active later means something in the test turned it
    // on.
    netPanel->SetActive(false);
    auto* notice = controllers->AddComponent<NoConnectionNotice>();
    notice->panel = netPanel;
    controllers->AddComponent<PopupController>()->connectionNotice = notice;
    controllers->AddComponent<ScreenTransitionController>();
    menus = controllers->AddComponent<UIController>();
    menus->SetUseCategories(false);

    // The picture tiles are the game's own.
    Node* templates = t.root()->CreateChild("templates");
    // An inactive parent keeps the template itself out of the running scene; the feed's tiles are
    // made from it.
    templates->SetActive(false);
    menus->lists().SetTemplates(PictureTileTemplate(ScreenBuilder(t.host, ""), templates), nullptr);

    // The feed: a scrolled content with the grid below 600 units of header.
    Node* content = t.root()->CreateChild("content");
    // Anchored and pivoted at the top edge, so raising anchoredPosition.y moves the content up.
    // ScrollTileTo scrolls by changing that one value.
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    Node* holder = content->CreateChild("grid area");
    holder->rect.anchorMin = {0, 1};
    holder->rect.anchorMax = {1, 1};
    holder->rect.pivot = {0.5f, 1};
    holder->rect.anchoredPosition = {0, -600};
    Node* grid = holder->CreateChild("grid");
    grid->rect.anchorMin = {0, 1};
    grid->rect.anchorMax = {1, 1};
    grid->rect.pivot = {0.5f, 1};
    GridLayout* layout = grid->AddComponent<GridLayout>();
    layout->constraint = GridLayout::Constraint::FixedColumnCount;
    // Three cells of 300 with two gaps of 20 make a grid 940 units wide, and one row step is 300 +
    // 20 = 320.
    layout->constraintCount = 3;
    layout->cellSize = {300, 300};
    layout->spacing = {20, 20};
    layout->fitHeight = true;
    // The local variable hides the member of the same name. Without this assignment the member
    // stays null and ScrollTileTo would dereference it.
    this->content = content;
    DailyFeed& feed = menus->dailyFeed();
    feed.SetFeed(grid, nullptr, content);

    header.preview = t.root()->CreateChild("header preview")->AddComponent<RawImage>();
    header.day = t.root()->CreateChild("header day")->AddComponent<Text>();
    header.percent = t.root()->CreateChild("header percent")->AddComponent<Text>();
    header.percentSign = t.root()->CreateChild("header sign")->AddComponent<Text>();
    header.completedMark = t.root()->CreateChild("header tick");
    header.secretMark = t.root()->CreateChild("header secret");
    // Handed over once its pointers are filled in. The tests read the same nodes back through the
    // member.
    feed.SetHeader(header);
    timer = t.root()->CreateChild("timer")->AddComponent<Text>();
    feed.SetCountdowns(timer, nullptr);
    // The sticky panel sits at the top of the canvas.
    sticky = t.root()->CreateChild("sticky");
    sticky->rect.anchorMin = sticky->rect.anchorMax = {0.5f, 1};
    sticky->rect.anchoredPosition = {0, -150};
    feed.SetStickyPanel(sticky);
    monthUp = t.root()->CreateChild("month up")->AddComponent<Text>();
    countUp = t.root()->CreateChild("count up")->AddComponent<Text>();
    count = t.root()->CreateChild("count")->AddComponent<Text>();
    feed.SetMonthTexts(nullptr, count, monthUp, countUp);
    // Lets the header and countdown fill in, since several tests read them right after
    // construction.
    t.Frames(2);
  }

  // The feed as the player opens it.
  void Open() {
    menus->changeDailyVisionOn();
    t.Frames(2);
  }
  // The index in Daily() of the header's picture, or -1 before the first release. The feed below
  // starts one picture earlier, so with N() at 61 it holds pictures 0 to 60, which is 61 tiles.
  int N() const { return menus->dailyFeed().HeaderIndex(); }
  const std::vector<PictureInformation*>& Daily() const { return gc->State().CategoryInfos()[0].PictureInfos; }
  // Scrolls the feed so the tile in slot has its center at y (world units).
  void ScrollTileTo(int slot, float y) {
    // at() throws for a slot past the end of the feed, so a wrong slot fails the test instead of
    // reading stray memory.
    PictureListItem* tile = menus->dailyFeed().Tiles().at(size_t(slot));
    const float now = tile->node()->worldPosition().y;
    // Adds the distance still missing, wherever the feed stands now, so calls can follow one
    // another. It counts on one unit of content offset being one world unit.
    content->rect.anchoredPosition.y += y - now;
    t.Frames(3);
  }
};

TEST(DailyFeed, JustBeforeAndJustAfterSixThePictureCountDiffersByOne) {
  // Half a second in, so the first frames do not cross a second.
  FeedWorld before(At(2027, 1, 31, 17, 59, 58, 500));
  FeedWorld after(At(2027, 1, 31, 18, 0, 0, 500));
  // December gives 31 pictures, and 31 January is 30 days after index 31: 31 + 30 = 61.
  EXPECT_EQ(before.N(), 61);  // 31 January
  EXPECT_EQ(after.N(), 62);   // 1 February, out the evening before
  // About a second and a half remains, and the text drops the fraction instead of rounding it up
  // to two seconds.
  EXPECT_EQ(before.timer->text, "NEW: 00:00:01");
  EXPECT_EQ(after.timer->text, "NEW: 23:59:59");
  EXPECT_EQ(before.menus->dailyFeed().HeaderPicture(), before.Daily()[61]);
  EXPECT_EQ(before.header.day->text, "31");
  EXPECT_EQ(after.header.day->text, "1");
  before.Open();
  after.Open();
  EXPECT_EQ(before.menus->dailyFeed().Tiles().size(), 61u);
  EXPECT_EQ(after.menus->dailyFeed().Tiles().size(), 62u);
  // The feed runs from newest to oldest: the front tile is picture 61, 31 January, and the back
  // one is picture 0, 1 December.
  EXPECT_EQ(after.menus->dailyFeed().Tiles().front()->dayDaily->text, "31");
  EXPECT_EQ(after.menus->dailyFeed().Tiles().back()->dayDaily->text, "1");
}

TEST(DailyFeed, ARunAcrossSixGainsExactlyOnePictureAndRebuildsFeedAndHeader) {
  FeedWorld f(At(2027, 1, 31, 17, 59, 58));
  f.Open();
  ASSERT_EQ(f.N(), 61);
  // Three seconds from just before 17:59:59 carry the clock past 18:00 while the feed is open.
  f.t.Step(3.0);
  EXPECT_EQ(f.N(), 62);
  EXPECT_EQ(f.menus->dailyFeed().HeaderPicture(), f.Daily()[62]);
  EXPECT_EQ(f.menus->dailyFeed().Tiles().size(), 62u);
  // The picture that was in the header a moment ago moves down to become the newest tile.
  EXPECT_EQ(f.menus->dailyFeed().Tiles().front()->pictureInfo, f.Daily()[61]);
  // The feed's day is set to the exact moment of release, not to the clock's reading some seconds
  // later.
  EXPECT_EQ(f.menus->dailyFeed().Today().ToIsoString(), "2027-01-31T18:00:00");
  // The next release, a day later in the same run, is not picked up.
  f.t.clock.Advance(86400.0);
  f.t.Frames(3);
  EXPECT_EQ(f.N(), 62);
}

TEST(DailyFeed, AReleaseTheAppSleptThroughStillComesOnceWhenItWakes) {
  FeedWorld f(At(2027, 1, 31, 17, 0, 0));
  // Jumps the clock three hours ahead with no frames in between, as a sleeping app would see it.
  f.t.clock.SetUtcMilliseconds(At(2027, 1, 31, 20, 59, 59, 500));
  f.t.Frames(3);
  EXPECT_EQ(f.N(), 62);
  // From 20:59:59.5 to 18:00 the next day is 21 hours and half a second, so the count already runs
  // to the next release.
  EXPECT_EQ(f.timer->text, "NEW: 21:00:00");
}

TEST(DailyFeed, MonthOpenersAndTheStickyPanelBothWays) {
  FeedWorld f(At(2027, 1, 10, 12, 0, 0));  // header 10 January, feed 9 January ... 1 December
  // Done before Open, so the counts per month already include these pictures when the feed is
  // built.
  for (int k = 0; k < 31; ++k) Finish(*f.Daily()[size_t(k)]);  // December in full
  f.Open();
  ASSERT_EQ(f.N(), 40);
  ASSERT_EQ(f.menus->dailyFeed().MonthOpeningTiles().size(), 1u);
  PictureListItem* december = f.menus->dailyFeed().MonthOpeningTiles()[0];
  EXPECT_EQ(december->monthName, "2026-12-01");
  // Tiles 0 to 8 are 9 January down to 1 January, so tile 9 is 31 December, the newest picture of
  // its month. The month opens there, not at its first day.
  EXPECT_EQ(december, f.menus->dailyFeed().Tiles()[9]);
  EXPECT_EQ(f.menus->dailyFeed().DonePerMonth(), (std::vector<int>{0, 0, 31}));
  EXPECT_EQ(f.monthUp->text, "JAN");
  EXPECT_EQ(f.count->text, "0/31");

  const float panel = f.sticky->worldPosition().y;
  // With its center 10 units above the panel, the December opener has passed it, so the panel's
  // texts switch month. At 400 units below, they switch back.
  f.ScrollTileTo(9, panel + 10.0f);
  EXPECT_EQ(f.monthUp->text, "DEC");
  EXPECT_EQ(f.countUp->text, "31/31");
  EXPECT_EQ(f.countUp->color, StickyMonthPanel::kCompleteColor);
  // The other count text keeps January's figures; only the panel's own count follows the
  // scrolling.
  EXPECT_EQ(f.count->text, "0/31");
  f.ScrollTileTo(9, panel - 400.0f);
  EXPECT_EQ(f.monthUp->text, "JAN");
  EXPECT_EQ(f.countUp->color, StickyMonthPanel::kCountColor);
}

TEST(DailyFeed, ASecretUnfinishedHeaderPictureShowsItsMarkerInOrange) {
  FeedWorld f(At(2027, 1, 10, 12, 0, 0));
  f.Daily()[40]->isSecret = true;
  // The header was built in the constructor, before the flag was set, so it has to be refreshed by
  // hand.
  f.menus->dailyFeed().UpdateHeader();
  const DailyFeed::Header& h = f.header;
  EXPECT_TRUE(h.secretMark->activeSelf());
  EXPECT_EQ(h.day->color, PictureListItem::kSecretTextColor);
  Finish(*f.Daily()[40]);
  f.menus->dailyFeed().UpdateHeader();
  EXPECT_FALSE(h.secretMark->activeSelf());
  EXPECT_EQ(h.day->color, PictureListItem::kTileTextColor);
  EXPECT_TRUE(h.completedMark->activeSelf());
  EXPECT_FALSE(h.percent->node()->activeSelf());
}

TEST(DailyFeed, PlayOpensTheHeaderPictureOnlyWithANetwork) {
  FeedWorld f(At(2027, 1, 10, 12, 0, 0));
  // Enough of a coloring screen for a picture to open on.
  f.gc->screenReferences().pictureContainer = f.t.root()->CreateChild("picture");
  f.gc->SetupColoringScreen();
  f.fakes.network.reachable = false;
  f.menus->dailyFeed().Play();
  EXPECT_TRUE(f.netPanel->activeSelf());
  EXPECT_EQ(f.gc->State().ActivePictureInfo, nullptr);
  // Switched off by hand, so the check after the second Play shows that this call did not bring
  // the panel up again.
  f.netPanel->SetActive(false);
  f.fakes.network.reachable = true;
  f.menus->dailyFeed().Play();
  EXPECT_FALSE(f.netPanel->activeSelf());
  EXPECT_EQ(f.gc->State().ActivePictureInfo, f.Daily()[40]);
}

TEST(DailyFeed, AClockBeforeTheFirstReleaseShowsNothingAndDoesNotFail) {
  // A month before the first picture's day, so nothing is released yet.
  FeedWorld f(At(2026, 11, 1, 12, 0, 0));
  f.Open();
  EXPECT_EQ(f.N(), -1);
  EXPECT_EQ(f.menus->dailyFeed().HeaderPicture(), nullptr);
  EXPECT_TRUE(f.menus->dailyFeed().Tiles().empty());
  EXPECT_FALSE(f.header.preview->node()->activeSelf());
  EXPECT_EQ(f.header.day->text, "");
}

}  // namespace
}  // namespace tinto
