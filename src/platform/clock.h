// Local date and time, the texts the game stores dates in, and the engine's settable clock.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zd {

// A local date and time: 100 ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian),
// years 1 to 9999.
struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

  int64_t ticks = 0;

  // Nullopt when a field is out of range (month 1..12, day within the month, hour 0..23,
  // minute and second 0..59, year 1..9999).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0);
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;

  // Clamped to the representable range; rounded to the nearest tick.
  DateTime AddSeconds(double seconds) const;
  // Drops the fraction of a second.
  DateTime WholeSeconds() const;

  auto operator<=>(const DateTime&) const = default;
};

// a - b in seconds.
double operator-(DateTime a, DateTime b);
// later - earlier in hours (24 hours apart gives exactly 24.0).
double TotalHours(DateTime later, DateTime earlier);

// "yyyy-MM-dd hh:mm:ss tt": 12-hour clock 01..12 with AM/PM, e.g. "2021-03-07 09:05:30 PM".
std::string FormatStamp(DateTime t);
// "yyyy-MM-dd hh:mm:ss": the same without the designator (so 00:30 and 12:30 both read 12:30).
std::string FormatReduced(DateTime t);
// "yyyy-MM-dd HH:mm:ss": 24-hour clock.
std::string FormatIso(DateTime t);

// The parsers accept exactly the text the matching formatter writes: every field with its
// full number of digits (a single-digit field is rejected), the separators '-', ' ', ':'
// as written, the designator "AM" or "PM" in capitals, no surrounding blanks, nothing
// after the last field, and only dates that exist. The fraction of a second is zero.
std::optional<DateTime> ParseStamp(std::string_view text);
// The hour 01..12 is taken as written: "12" reads as hour 12.
std::optional<DateTime> ParseReduced(std::string_view text);
std::optional<DateTime> ParseIso(std::string_view text);

// The signed 64-bit date value of a local time: its universal time in ticks in the low
// 62 bits (wrapped into that range if it falls before year 1), the top bit set and the
// bit below it clear, so the number is negative.
int64_t ToBinaryLocal(DateTime local, int utcOffsetMinutes);

// The engine's clock. Time moves only when the engine advances it, so a run with a set
// start time is reproducible.
class Clock {
 public:
  void Set(DateTime localNow, int utcOffsetMinutes);
  // Reads the machine's local time and UTC offset once.
  void SetFromSystem();
  // Unscaled frame time; negative or non-finite amounts are ignored.
  void Advance(double seconds);

  DateTime Now() const { return now_; }
  int UtcOffsetMinutes() const { return utcOffsetMinutes_; }
  // ToBinaryLocal of Now().
  int64_t NowBinary() const { return ToBinaryLocal(now_, utcOffsetMinutes_); }

 private:
  DateTime now_;
  int utcOffsetMinutes_ = 0;
  double pendingTicks_ = 0;  // fraction of a tick carried between frames
};

}  // namespace zd
