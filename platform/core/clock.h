// Where the game gets the time from: UTC milliseconds for animations, the
// local calendar for daily releases and reminders, and a monotonic seconds
// counter for frame timing. Everything reads a Clock, so tests can stand the
// world at any moment (for example 17:59:59 on the last day of a month).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tinto {

// A local calendar moment. month is 1..12, day 1..31, dayOfWeek 0 = Sunday.
struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 4;

  int DaysInMonth() const { return DaysInMonth(year, month); }
  static int DaysInMonth(int year, int month);
  static bool IsLeapYear(int year);
  // Days since 1970-01-01 of a calendar date (proleptic Gregorian).
  static int64_t DaysFromCivil(int year, int month, int day);
  // The calendar moment of milliseconds since 1970-01-01 00:00 with no offset.
  static LocalDateTime FromEpochMilliseconds(int64_t ms);
  // Milliseconds since 1970-01-01 00:00 of this moment read as if it had no offset.
  int64_t ToEpochMilliseconds() const;
  // The same moment shifted by whole or fractional seconds (either way).
  LocalDateTime PlusSeconds(double seconds) const;
  // "YYYY-MM-DDTHH:MM:SS" (ISO 8601 without an offset, milliseconds dropped):
  // one spelling whatever the device's language, so a stored moment stays
  // readable after the player changes it.
  std::string ToIsoString() const;
  // Reads "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DD HH:MM:SS"; nothing for any
  // other text, an impossible date or time (2027-02-30, 24:00:00) or a year
  // outside kEarliestYear ... kLatestYear. Every date the game reckons with
  // (the clock set from the command line, stored times, the first daily
  // date) comes through here, so day counts stay far from any overflow.
  static std::optional<LocalDateTime> Parse(std::string_view text);
  static constexpr int kEarliestYear = 1900;
  static constexpr int kLatestYear = 9000;
  bool operator==(const LocalDateTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01 00:00 UTC.
  virtual double UtcMilliseconds() const = 0;
  // The device's local date and time.
  virtual LocalDateTime LocalNow() const = 0;
  // Seconds on a counter that never goes backwards; frame timing uses it.
  virtual double MonotonicSeconds() const = 0;
};

// The machine's clocks.
class RealClock final : public Clock {
 public:
  double UtcMilliseconds() const override;
  LocalDateTime LocalNow() const override;
  double MonotonicSeconds() const override;
};

// A clock that moves only when told to. Local time is UTC plus a fixed offset.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double utcMilliseconds = 1'767'225'600'000.0 /* 2026-01-01 */,
                       int utcOffsetMinutes = 0)
      : utcMs_(utcMilliseconds), offsetMinutes_(utcOffsetMinutes) {}

  double UtcMilliseconds() const override { return utcMs_; }
  LocalDateTime LocalNow() const override;
  double MonotonicSeconds() const override { return monotonic_; }

  // Moves every counter forward by the given seconds.
  void Advance(double seconds) {
    utcMs_ += seconds * 1000.0;
    monotonic_ += seconds;
  }
  // Jumps the wall clock so the local time reads the given moment; the
  // monotonic counter is not touched.
  void SetLocal(const LocalDateTime& local);
  void SetUtcMilliseconds(double ms) { utcMs_ = ms; }
  void SetUtcOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }

 private:
  double utcMs_;
  int offsetMinutes_;
  double monotonic_ = 0.0;
};

}  // namespace tinto
