// Calendar arithmetic (Howard Hinnant's civil-date algorithms) and the real
// and manual clocks.
#include "platform/core/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace tinto {

// Century years are leap only when 400 divides them: 2000 is, 1900 is not.
bool LocalDateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int LocalDateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Guards the table index below; a month outside 1..12 gets 30 instead of reading past the array.
  if (month < 1 || month > 12) return 30;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int64_t LocalDateTime::DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so a leap day falls at the very end and January and February
  // belong to the year before.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  // Rounds down for negative years too, which keeps yoe in 0..399: y = -1 gives era -1 and yoe
  // 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (month + 9) % 12;
  // Days before the month, with March as 0: April (mp 1) gives 155 / 5 = 31, May (mp 2) gives 308
  // / 5 = 61.
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the days in 400 years, and 719468 shifts day 0 to 1970-01-01: that date has era 4
  // and doe 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

LocalDateTime LocalDateTime::FromEpochMilliseconds(int64_t ms) {
  // Rounds down, so rest is never negative: -1 ms is day -1 with 86399999 ms left, 23:59:59.999 on
  // 1969-12-31.
  int64_t days = ms >= 0 ? ms / 86'400'000 : -((-ms + 86'399'999) / 86'400'000);
  int64_t rest = ms - days * 86'400'000;
  LocalDateTime t;
  t.hour = int(rest / 3'600'000);
  t.minute = int(rest / 60'000 % 60);
  t.second = int(rest / 1000 % 60);
  t.millisecond = int(rest % 1000);
  // Adding 11 (7 + 4) keeps the sum positive for days before 1970: day -1 gives 10 % 7 = 3, a
  // Wednesday.
  t.dayOfWeek = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing, so the last day of an era (146096) still gives year
  // 399, not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  t.day = int(doy - (153 * mp + 2) / 5 + 1);
  t.month = int(mp < 10 ? mp + 3 : mp - 9);
  t.year = int(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

int64_t LocalDateTime::ToEpochMilliseconds() const {
  return DaysFromCivil(year, month, day) * 86'400'000 + int64_t(hour) * 3'600'000 +
         int64_t(minute) * 60'000 + int64_t(second) * 1000 + millisecond;
}

LocalDateTime LocalDateTime::PlusSeconds(double seconds) const {
  // Rounds to the nearest millisecond, so a shift under half a millisecond changes nothing.
  return FromEpochMilliseconds(ToEpochMilliseconds() + int64_t(std::llround(seconds * 1000.0)));
}

std::string LocalDateTime::ToIsoString() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                minute, second);
  return text;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  // Fixed positions: "2027-01-31T17:59:50".
  if (text.size() != 19) return std::nullopt;
  // Accepts digits only, so signs and spaces fail and no field can be negative; the length check
  // above keeps every index in range.
  auto digits = [&](size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  LocalDateTime t;
  if (!digits(0, 4, t.year) || text[4] != '-' || !digits(5, 2, t.month) || text[7] != '-' ||
      !digits(8, 2, t.day) || (text[10] != 'T' && text[10] != ' ') || !digits(11, 2, t.hour) ||
      text[13] != ':' || !digits(14, 2, t.minute) || text[16] != ':' ||
      !digits(17, 2, t.second)) {
    return std::nullopt;
  }
  if (t.year < kEarliestYear || t.year > kLatestYear || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 59) {
    return std::nullopt;
  }
  // Through the epoch and back, so the weekday is right too.
  return FromEpochMilliseconds(t.ToEpochMilliseconds());
}

double RealClock::UtcMilliseconds() const {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) /
         1000.0;
}

LocalDateTime RealClock::LocalNow() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // Seconds and milliseconds both come from the one reading in now, so they describe the same
  // instant.
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  LocalDateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  t.dayOfWeek = tm.tm_wday;
  return t;
}

double RealClock::MonotonicSeconds() const {
  using namespace std::chrono;
  // The counter's starting point is arbitrary; only differences between two readings mean
  // anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

LocalDateTime ManualClock::LocalNow() const {
  // floor drops the fraction towards the past on both sides of 1970, where a plain cast would
  // round -0.5 up to 0.
  return LocalDateTime::FromEpochMilliseconds(int64_t(std::floor(utcMs_)) +
                                              int64_t(offsetMinutes_) * 60'000);
}

void ManualClock::SetLocal(const LocalDateTime& local) {
  // Undoes the offset LocalNow adds: at +120 minutes, local 18:00 is stored as 16:00 UTC. The
  // given dayOfWeek is not used.
  utcMs_ = double(local.ToEpochMilliseconds() - int64_t(offsetMinutes_) * 60'000);
}

}  // namespace tinto
