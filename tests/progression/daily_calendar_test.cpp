#include "progression/daily_calendar.h"

#include <gtest/gtest.h>

namespace tinto {
namespace {

LocalDateTime At(int y, int m, int d, int hh, int mm, int ss, int ms = 0) {
  return LocalDateTime::FromEpochMilliseconds(
      LocalDateTime{y, m, d, hh, mm, ss, ms, 0}.ToEpochMilliseconds());
}

TEST(DailyCalendar, ReleasedIndexAroundSixInTheEvening) {
  const DailyCalendar calendar;  // first daily date 2019-12-01
  struct Case {
    LocalDateTime now;
    int64_t n;
  } cases[] = {
      {At(2019, 12, 5, 10, 0, 0), 4},     // header: 5 December, feed 4 ... 1 December
      {At(2019, 12, 5, 19, 0, 0), 5},     // from 18:00 on, tomorrow's picture
      {At(2019, 12, 5, 17, 59, 59), 4},
      {At(2019, 12, 5, 18, 0, 1), 5},
      {At(2019, 12, 5, 18, 0, 0), 5},
      {At(2019, 11, 30, 18, 0, 0), 0},    // the first picture comes out the evening before
      {At(2019, 11, 30, 17, 59, 59), -1}, // nothing out yet
      {At(2019, 1, 1, 0, 0, 0), -334},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calendar.ReleasedIndex(c.now), c.n) << c.now.ToIsoString();
  }
}

TEST(DailyCalendar, HeaderIndexStopsAtTheCatalogsLastPictureAndNeverGoesBelowNone) {
  const DailyCalendar calendar({2026, 12, 1, 0, 0, 0, 0, 0});
  EXPECT_EQ(calendar.HeaderIndex(At(2026, 12, 24, 12, 0, 0), 380), 23);
  EXPECT_EQ(calendar.HeaderIndex(At(2027, 12, 16, 17, 0, 0), 380), 379);  // 15 December + 365
  EXPECT_EQ(calendar.HeaderIndex(At(2029, 1, 1, 12, 0, 0), 380), 379);
  EXPECT_EQ(calendar.HeaderIndex(At(2026, 11, 1, 12, 0, 0), 380), -1);
  EXPECT_EQ(calendar.HeaderIndex(At(2026, 12, 24, 12, 0, 0), 0), -1);
  // With the old first date a 2026 clock finds the catalog long run out.
  EXPECT_EQ(DailyCalendar().HeaderIndex(At(2026, 12, 24, 12, 0, 0), 380), 379);
  EXPECT_EQ(calendar.PictureDate(31).ToIsoString(), "2027-01-01T00:00:00");
}

TEST(DailyCalendar, CountdownToTheNextRelease) {
  struct Case {
    LocalDateTime now;
    const char* text;
  } cases[] = {
      {At(2019, 12, 5, 17, 59, 59), "NEW: 00:00:01"},
      {At(2019, 12, 5, 17, 59, 59, 500), "NEW: 00:00:00"},
      {At(2019, 12, 5, 18, 0, 0), "NEW: 00:00:00"},
      {At(2019, 12, 5, 18, 0, 1), "NEW: 23:59:59"},
      {At(2019, 12, 5, 10, 0, 0), "NEW: 08:00:00"},
      {At(2019, 12, 31, 23, 59, 59), "NEW: 18:00:01"},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyCalendar::CountdownText(c.now), c.text);
}

TEST(DailyRelease, ARunAcrossSixGainsExactlyOnePictureOnce) {
  const LocalDateTime startAt[] = {At(2027, 1, 31, 17, 59, 50), At(2027, 1, 30, 18, 0, 1)};
  for (const LocalDateTime& start : startAt) {
    DailyRelease release{DailyCalendar({2026, 12, 1, 0, 0, 0, 0, 0})};
    release.Start(start);
    const int before = release.HeaderIndex(380);
    EXPECT_FALSE(release.RefreshDue(start.PlusSeconds(9.0)));
    // A tick that comes late (the app was paused over the release) still
    // gets the release, and counts it once.
    const LocalDateTime late = release.releaseAt().PlusSeconds(3 * 3600.0);
    EXPECT_TRUE(release.RefreshDue(late));
    EXPECT_EQ(release.HeaderIndex(380), before + 1) << start.ToIsoString();
    EXPECT_FALSE(release.RefreshDue(late.PlusSeconds(86400.0)));
    EXPECT_EQ(release.HeaderIndex(380), before + 1);
  }
  DailyRelease evening;
  evening.Start(At(2019, 12, 5, 19, 0, 0));
  EXPECT_EQ(evening.integerTimeToAddPicture, 1);
  EXPECT_EQ(evening.newPictureTimer.ToIsoString(), "2019-12-06T18:00:00");
  EXPECT_EQ(evening.releaseAt().ToIsoString(), "2019-12-06T18:00:00");
}

TEST(GroupDailyMonths, MonthBoundariesCountsAndComplete) {
  const DailyCalendar calendar({2026, 12, 1, 0, 0, 0, 0, 0});
  std::vector<DailyMonth> months;
  // Header 2 February (index 63): the feed is 1 February, all of January,
  // all of December; every December picture and every other one finished.
  GroupDailyMonths(calendar, 63, [](int k) { return k < 31 || k % 2 == 0; }, months);
  ASSERT_EQ(months.size(), 3u);
  EXPECT_EQ(months[0].month, 2);
  EXPECT_EQ(months[0].firstSlot, 0);
  EXPECT_EQ(months[0].tiles, 1);
  EXPECT_EQ(months[1].month, 1);
  EXPECT_EQ(months[1].year, 2027);
  EXPECT_EQ(months[1].firstSlot, 1);
  EXPECT_EQ(months[1].tiles, 31);
  EXPECT_EQ(months[1].done, 15);  // indices 32, 34, ..., 60
  EXPECT_FALSE(months[1].Complete());
  EXPECT_EQ(months[2].firstSlot, 32);
  EXPECT_EQ(MonthCountText(months[2]), "31/31");
  EXPECT_TRUE(months[2].Complete());
  EXPECT_STREQ(MonthAbbreviation(months[2].month), "DEC");
  GroupDailyMonths(calendar, 0, [](int) { return true; }, months);
  EXPECT_TRUE(months.empty());
}

}  // namespace
}  // namespace tinto
