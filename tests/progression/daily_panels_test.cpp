// The sticky month panel switching months both ways, its green count, and
// the upper timer panel.
#include <gtest/gtest.h>

#include "platform/testing/test_host.h"
#include "platform/ui/text.h"
#include "progression/daily_controller.h"

namespace tinto {
namespace {

TEST(StickyMonthPanel, SwitchesToTheMonthScrolledBehindItAndBack) {
  TestHost t;
  Text* name = t.root()->CreateChild("month")->AddComponent<Text>();
  Text* countUp = t.root()->CreateChild("count up")->AddComponent<Text>();
  Text* count = t.root()->CreateChild("count")->AddComponent<Text>();
  StickyMonthPanel panel;
  panel.dailyUpPanelMonthUp = name;
  panel.counterDonePicturesUp = countUp;
  panel.counterDonePictures = count;

  // Header 2 February 2027: one February tile, January with 30 of 31 done,
  // December all done.
  std::vector<DailyMonth> months;
  GroupDailyMonths(DailyCalendar({2026, 12, 1, 0, 0, 0, 0, 0}), 63,
                   [](int k) { return k != 40; }, months);
  panel.SetMonths(months);
  EXPECT_EQ(name->text, "FEB");
  EXPECT_EQ(countUp->text, "1/28");
  EXPECT_EQ(count->text, "1/28");

  const float heights[3] = {300, 300, 300};
  // The panel's line at y 1500; the tiles opening each month lie below it.
  float tiles[3] = {1400, 1000, -8000};
  panel.Tick(1500, tiles, heights, 3);
  EXPECT_EQ(panel.shownMonth(), 0);
  // Scrolled up until January's first tile is half behind the panel.
  for (float& y : tiles) y += 350;
  panel.Tick(1500, tiles, heights, 3);
  EXPECT_EQ(name->text, "JAN");
  EXPECT_EQ(countUp->text, "30/31");
  EXPECT_EQ(countUp->color, StickyMonthPanel::kCountColor);
  EXPECT_EQ(count->text, "1/28");  // the header row keeps the current month
  for (float& y : tiles) y += 9000;
  panel.Tick(1500, tiles, heights, 3);
  EXPECT_EQ(name->text, "DEC");
  EXPECT_EQ(countUp->text, "31/31");
  EXPECT_EQ(countUp->color, StickyMonthPanel::kCompleteColor);
  // And back down to the top.
  for (float& y : tiles) y -= 9350;
  panel.Tick(1500, tiles, heights, 3);
  EXPECT_EQ(name->text, "FEB");
  EXPECT_EQ(countUp->color, StickyMonthPanel::kCountColor);
}

TEST(DailyController, ShowsTheUpperTimerPanelOnceTheFeedsOneReachesIt) {
  TestHost t;
  Node* feed = t.root()->CreateChild("feed timer panel");
  Node* upper = t.root()->CreateChild("upper timer panel");
  upper->rect.anchoredPosition = {0, 700};
  feed->rect.anchoredPosition = {0, 400};
  auto* controller = t.root()->CreateChild("daily")->AddComponent<DailyController>();
  controller->timerPanel = feed;
  controller->upTimerPanel = upper;
  t.Frames(3);
  EXPECT_FALSE(upper->activeSelf());
  feed->rect.anchoredPosition = {0, 700};
  t.Frames(3);
  EXPECT_TRUE(upper->activeSelf());
  feed->rect.anchoredPosition = {0, 650};
  t.Frames(3);
  EXPECT_FALSE(upper->activeSelf());
}

}  // namespace
}  // namespace tinto
