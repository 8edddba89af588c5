// Daily release arithmetic; see daily_calendar.h.
#include "progression/daily_calendar.h"

#include <algorithm>

namespace tinto {
namespace {

// Turns local times into picture numbers and release times by counting whole days between 18:00
// marks. DailyCalendar does the arithmetic from a fixed first date and keeps nothing else.
// DailyRelease holds the moment one run counts from: its Start must come before RefreshDue, which
// moves that moment to the awaited release once.
constexpr int64_t kDayMs = 86'400'000;

// Rounds down for negative values too, given a positive b: one millisecond before the start gives
// -1, where plain division would give 0 and release a picture early.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

LocalDateTime AtRelease(const LocalDateTime& date) {
  return LocalDateTime::FromEpochMilliseconds(
      LocalDateTime::DaysFromCivil(date.year, date.month, date.day) * kDayMs +
      int64_t(DailyCalendar::kReleaseHour) * 3'600'000);
}

}  // namespace

DailyCalendar::DailyCalendar(const LocalDateTime& firstDailyDate)
    : startDaily_(AtRelease(firstDailyDate)) {}

int64_t DailyCalendar::WholeDaysSinceStart(const LocalDateTime& moment) const {
  return FloorDiv(moment.ToEpochMilliseconds() - startDaily_.ToEpochMilliseconds(), kDayMs);
}

int64_t DailyCalendar::ReleasedIndex(const LocalDateTime& moment) const {
  // With a first date of 10 January, 9 January 18:00 is -1 whole days and gives 0, the first
  // picture; a minute earlier is -2 and gives -1, nothing out.
  return WholeDaysSinceStart(moment) + 1;
}

int DailyCalendar::HeaderIndex(const LocalDateTime& moment, int count) const {
  if (count <= 0) return -1;
  const int64_t n = ReleasedIndex(moment);
  if (n < 0) return -1;
  // With 30 pictures, an index of 45 becomes 29. The limit is applied in 64 bits, before the cast
  // to int.
  return int(std::min<int64_t>(n, count - 1));
}

LocalDateTime DailyCalendar::PictureDate(int k) const {
  // Rebuilt from year, month and day, because startDaily_ itself carries 18 hours that would shift
  // the date off midnight.
  return LocalDateTime::FromEpochMilliseconds(
      LocalDateTime::DaysFromCivil(startDaily_.year, startDaily_.month, startDaily_.day) * kDayMs +
      int64_t(k) * kDayMs);
}

LocalDateTime DailyCalendar::NextRelease(const LocalDateTime& now) {
  const LocalDateTime releaseToday = AtRelease(now);
  // At 18:00:00 sharp the comparison fails and tomorrow's release is returned.
  return now.ToEpochMilliseconds() < releaseToday.ToEpochMilliseconds()
             ? releaseToday
             : LocalDateTime::FromEpochMilliseconds(releaseToday.ToEpochMilliseconds() + kDayMs);
}

void DailyCalendar::FormatTimeToRelease(const LocalDateTime& now, char (&out)[9]) {
  const int64_t left = NextRelease(now).ToEpochMilliseconds() - now.ToEpochMilliseconds();
  // At most a day; exactly a day (at 18:00:00 sharp) shows as 00:00:00.
  const int64_t seconds = (left / 1000) % 86'400;
  const int parts[3] = {int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60)};
  for (int i = 0; i < 3; ++i) {
    out[i * 3] = char('0' + parts[i] / 10);
    out[i * 3 + 1] = char('0' + parts[i] % 10);
    out[i * 3 + 2] = i < 2 ? ':' : '\0';
  }
}

std::string DailyCalendar::CountdownText(const LocalDateTime& now) {
  char time[9];
  FormatTimeToRelease(now, time);
  std::string text = "NEW: ";
  text += time;
  return text;
}

void DailyRelease::Start(const LocalDateTime& now) {
  today = now;
  // Always tomorrow at 18:00, unlike releaseAt_: a start at 09:00 waits for today's 18:00.
  newPictureTimer = AtRelease(now).PlusSeconds(86'400.0);
  integerTimeToAddPicture = now.hour >= DailyCalendar::kReleaseHour ? 1 : 0;
  releaseAt_ = DailyCalendar::NextRelease(now);
  oneTimeOnly = false;
}

bool DailyRelease::RefreshDue(const LocalDateTime& now) {
  if (oneTimeOnly || now.ToEpochMilliseconds() < releaseAt_.ToEpochMilliseconds()) return false;
  // The release itself, not the moment the tick saw it: a late tick must
  // not count a second day.
  today = releaseAt_;
  // releaseAt_ is not moved on, so later releases are ignored until Start runs again.
  oneTimeOnly = true;
  return true;
}

const char* MonthAbbreviation(int month) {
  static constexpr const char* kNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // A month outside 1 to 12 gives an empty text, never null, so callers can build a string from
  // it.
  return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

std::string MonthCountText(const DailyMonth& month) {
  // Divides by the calendar month, not the tiles out: five finished in January read "5/31".
  return std::to_string(month.done) + "/" + std::to_string(month.DaysInMonth());
}

}  // namespace tinto
