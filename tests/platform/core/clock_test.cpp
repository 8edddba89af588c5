/*
 * Checks the calendar arithmetic by turning date fields into epoch milliseconds and back, then the
 * ISO text form built on the same fields. A manual clock is set to a local time and moved by hand,
 * so its local, UTC and monotonic readings can be compared without waiting. A last test packs
 * colors into 32 bits.
 */
#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include "platform/core/color.h"

namespace tinto {
namespace {

TEST(LocalDateTime, CalendarRoundTripsAcrossMonthAndYearEnds) {
  struct Case { int y, m, d, hh, mm, ss; int dow; int daysInMonth; };
  // The years 2000 and 1900 pin the century rule: the first is a leap year with 29 days in
  // February, the second is not and has 28.
  const Case cases[] = {
      {1970, 1, 1, 0, 0, 0, 4, 31},   {2024, 2, 29, 23, 59, 59, 4, 29},
      {2026, 2, 28, 17, 59, 59, 6, 28}, {2026, 12, 31, 18, 0, 0, 4, 31},
      {2000, 2, 1, 12, 30, 0, 2, 29},  {1900, 2, 1, 0, 0, 0, 4, 28},
  };
  for (const Case& c : cases) {
    LocalDateTime t{c.y, c.m, c.d, c.hh, c.mm, c.ss, 0, 0};
    LocalDateTime back = LocalDateTime::FromEpochMilliseconds(t.ToEpochMilliseconds());
    EXPECT_EQ(back.year, c.y);
    EXPECT_EQ(back.month, c.m);
    EXPECT_EQ(back.day, c.d);
    EXPECT_EQ(back.hour, c.hh);
    EXPECT_EQ(back.minute, c.mm);
    EXPECT_EQ(back.second, c.ss);
    // The starting value is given no weekday, so this one must be worked out from the epoch count,
    // with 0 for Sunday.
    EXPECT_EQ(back.dayOfWeek, c.dow) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(back.DaysInMonth(), c.daysInMonth);
  }
}

TEST(ManualClock, LocalTimeFollowsOffsetAndAdvance) {
  ManualClock clock(0.0, 120);
  LocalDateTime start{2026, 6, 30, 17, 59, 59, 0, 0};
  clock.SetLocal(start);
  EXPECT_EQ(clock.LocalNow().hour, 17);
  // The UTC reading is two hours behind the local one.
  EXPECT_EQ(LocalDateTime::FromEpochMilliseconds(int64_t(clock.UtcMilliseconds())).hour, 15);
  clock.Advance(1.0);
  LocalDateTime now = clock.LocalNow();
  EXPECT_EQ(now.hour, 18);
  EXPECT_EQ(now.minute, 0);
  EXPECT_EQ(now.second, 0);
  // Setting the local time leaves the monotonic reading alone; it shows just the second advanced.
  EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), 1.0);
  clock.Advance(6 * 3600.0);
  EXPECT_EQ(clock.LocalNow().month, 7);
  EXPECT_EQ(clock.LocalNow().day, 1);
}

TEST(LocalDateTime, IsoTextRoundTripsAndRefusesWhatIsNotAMoment) {
  const LocalDateTime t{2027, 1, 31, 17, 59, 50, 0, 0};
  EXPECT_EQ(t.ToIsoString(), "2027-01-31T17:59:50");
  const auto back = LocalDateTime::Parse(t.ToIsoString());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToEpochMilliseconds(), t.ToEpochMilliseconds());
  EXPECT_EQ(back->dayOfWeek, 0);  // a Sunday
  ASSERT_TRUE(LocalDateTime::Parse("2028-02-29 00:00:00"));
  // The years 1899 and 9001 lie just outside the accepted range, whose two ends are read
  // successfully below.
  for (const char* bad : {"", "2027-02-29T10:00:00", "2027-13-01T10:00:00", "2027-01-31T24:00:00",
                          "2027-01-31T10:60:00", "31.01.2027 17:59:50", "2027-01-31T17:59:5",
                          "2027-01-31T17:59:5x", "2027-01-31X17:59:50", "1/31/2027 5:59:50 PM",
                          "0000-01-01T00:00:00", "1899-12-31T23:59:59", "9001-01-01T00:00:00"}) {
    EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
  }
  // Days before 1970 read and write like any other.
  const auto early = LocalDateTime::Parse("1969-01-01 12:00:00");
  ASSERT_TRUE(early);
  EXPECT_EQ(early->ToIsoString(), "1969-01-01T12:00:00");
  // Noon on this day is 364.5 days before the epoch. The day count must round down to -365, as
  // cutting toward zero would give January 2.
  EXPECT_EQ(early->dayOfWeek, 3);  // a Wednesday
  EXPECT_TRUE(LocalDateTime::Parse("1900-01-01T00:00:00"));
  EXPECT_TRUE(LocalDateTime::Parse("9000-12-31T23:59:59"));
  EXPECT_EQ(t.PlusSeconds(10.0).ToIsoString(), "2027-01-31T18:00:00");
  EXPECT_EQ(t.PlusSeconds(-86400.0).ToIsoString(), "2027-01-30T17:59:50");
}

TEST(Color, BytesRoundTripAndClamp) {
  Color c = Color::RGBA8(94, 113, 242, 128);
  EXPECT_EQ(Color::FromRGBA32(c.ToRGBA32()), c);
  // Red sits in the lowest byte and alpha in the highest. 2.0 clamps to ff, -1.0 to 00, and 0.5
  // times 255 is 127.5, which rounds up to 80 hex.
  EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).ToRGBA32(), 0xff80'00ffu);
}

}  // namespace
}  // namespace tinto
