// The calendar of the daily pictures. Picture k of the DAILY category is the
// picture of the first daily date plus k days, and it comes out at 18:00
// local time on the evening before its date: from 18:00 on, players already
// see tomorrow's picture. The newest picture out (the header's) has the
// index N; the feed below it shows N-1 ... 0, newest first.
//
// The first daily date is content: the catalog names it (a "daily-start:"
// line), and the game controller hands it over.
// DailyRelease keeps one run's reckoning: N is fixed when the app starts and
// grows by exactly one at the first release the run lives through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/catalog.h"
#include "platform/core/clock.h"

namespace tinto {

class DailyCalendar {
 public:
  static constexpr int kReleaseHour = 18;

  explicit DailyCalendar(const LocalDateTime& firstDailyDate = kDefaultFirstDailyDate);

  // The first daily date at 18:00:00: the days are counted from here.
  const LocalDateTime& startDaily() const { return startDaily_; }
  // Whole days from startDaily to the moment, rounded down (negative before it).
  int64_t WholeDaysSinceStart(const LocalDateTime& moment) const;
  // N reckoned from a moment: the whole days since startDaily plus one. 0
  // means only the first picture is out (the evening before the first daily
  // date); below 0 nothing is out yet.
  int64_t ReleasedIndex(const LocalDateTime& moment) const;
  // N for a category of count pictures: once the catalog has run out its
  // last picture stays the header's. -1 (nothing to show) for an empty
  // category or before the first release.
  int HeaderIndex(const LocalDateTime& moment, int count) const;
  // The date picture k belongs to (midnight).
  LocalDateTime PictureDate(int k) const;

  // The first release after the moment: the next 18:00:00 strictly later.
  static LocalDateTime NextRelease(const LocalDateTime& now);
  // Hours, minutes and seconds to the next release, "hh:mm:ss" (seconds
  // rounded down, so the last second before 18:00 reads 00:00:00).
  static void FormatTimeToRelease(const LocalDateTime& now, char (&out)[9]);
  // "NEW: hh:mm:ss", the countdown the daily screens show.
  static std::string CountdownText(const LocalDateTime& now);

 private:
  LocalDateTime startDaily_;
};

// One run's reckoning of the daily release: the members the daily screens
// read, set when the menus start and moved once by the release refresh.
struct DailyRelease {
  explicit DailyRelease(const DailyCalendar& dailyCalendar = DailyCalendar())
      : calendar(dailyCalendar) {}

  DailyCalendar calendar;
  // The moment N is reckoned from: the start of the run, then the release.
  LocalDateTime today;
  // Today's date at 18:00:00 plus one day: what the countdown counts to,
  // days dropped.
  LocalDateTime newPictureTimer;
  // 1 when the run started at or after 18:00.
  int integerTimeToAddPicture = 0;
  // The release refresh has run in this run.
  bool oneTimeOnly = false;

  // Sets everything from the moment the run starts.
  void Start(const LocalDateTime& now);
  // The release this run waits for: the first 18:00:00 after its start.
  const LocalDateTime& releaseAt() const { return releaseAt_; }
  // True once, at the first tick at or after the release (however late that
  // tick comes: a paused app or a dropped tick still gets it): today moves
  // to the release, so N grows by exactly one.
  bool RefreshDue(const LocalDateTime& now);
  // N for a category of count pictures (see DailyCalendar::HeaderIndex).
  int HeaderIndex(int count) const { return calendar.HeaderIndex(today, count); }

 private:
  LocalDateTime releaseAt_;
};

// The feed's months: the tiles N-1 ... 0 grouped by calendar month, newest
// month first.
struct DailyMonth {
  int year = 0;
  int month = 0;
  int firstSlot = 0;  // the feed slot of the month's newest tile (the tile that opens it)
  int tiles = 0;
  int done = 0;  // finished pictures among its tiles
  int DaysInMonth() const { return LocalDateTime::DaysInMonth(year, month); }
  // Every day of the month is out and finished: shown in green.
  bool Complete() const { return done == DaysInMonth(); }
};

// Groups the feed below header picture n; isDone(k) says whether picture k
// is finished. Fills months (cleared first) so a rebuild reuses its storage.
template <typename IsDone>
void GroupDailyMonths(const DailyCalendar& calendar, int n, IsDone&& isDone,
                      std::vector<DailyMonth>& months) {
  months.clear();
  for (int slot = 0, k = n - 1; k >= 0; ++slot, --k) {
    const LocalDateTime date = calendar.PictureDate(k);
    if (months.empty() || months.back().month != date.month || months.back().year != date.year) {
      months.push_back({date.year, date.month, slot, 0, 0});
    }
    ++months.back().tiles;
    if (isDone(k)) ++months.back().done;
  }
}

// "JAN" ... "DEC": the month names of the sticky panel.
const char* MonthAbbreviation(int month);
// "12/31": a month's finished pictures over its days.
std::string MonthCountText(const DailyMonth& month);

}  // namespace tinto
