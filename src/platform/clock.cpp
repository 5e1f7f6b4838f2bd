/*
 * Converts between tick counts and calendar fields, writes and reads the three date texts, and
 * drives the settable clock. Split turns ticks into fields for the getters and for Format;
 * FromParts goes the other way, and Parse and SetFromSystem both end in it, so it alone decides
 * which dates exist. Both directions share the month table and the leap year rule and must change
 * together. Clock holds a local time with its UTC offset: Set replaces both, and Advance moves
 * only the time.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/log.h"

namespace zd {

namespace {

constexpr int64_t kTicksPerMinute = 60 * DateTime::kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int kDaysPer400Years = 146'097;
constexpr int kDaysPer100Years = 36'524;
constexpr int kDaysPer4Years = 1'461;

// Row 1 is for leap years. Entry m - 1 is the days before month m and entry m the days up to its
// end, so neighbouring entries differ by the month's length.
constexpr int kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// Counts 365 days for each full year before this one plus their leap days: for 2001 that is 730000
// + 500 - 20 + 5 = 730485.
int64_t DaysBeforeYear(int year) {
  int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

struct Parts {
  int year, month, day, hour, minute, second;
};

// Peels off 400-, 100-, 4- and 1-year blocks, each count taken from the days the larger blocks
// left. Ticks outside the range are read as its nearest end.
Parts Split(DateTime t) {
  int64_t ticks = std::clamp<int64_t>(t.ticks, 0, DateTime::kMaxTicks);
  auto days = static_cast<int>(ticks / DateTime::kTicksPerDay);
  int64_t inDay = ticks % DateTime::kTicksPerDay;

  int y400 = days / kDaysPer400Years;
  days -= y400 * kDaysPer400Years;
  // Day 146096 divides into 4 centuries, but the fourth is a day longer than the others. Capped at
  // 3 here and again for the single years, it ends as 31 December 400 instead of a day in year
  // 401.
  int y100 = std::min(days / kDaysPer100Years, 3);  // the last day of a 400-year block
  days -= y100 * kDaysPer100Years;
  int y4 = days / kDaysPer4Years;
  days -= y4 * kDaysPer4Years;
  int y1 = std::min(days / 365, 3);  // the last day of a leap year
  days -= y1 * 365;

  Parts p{};
  p.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  const int* before = kDaysBeforeMonth[DateTime::IsLeapYear(p.year) ? 1 : 0];
  // Stops at the first month that ends after the zero-based day of the year. Day 59 is 1 March in
  // a common year (59 >= 59 moves on) and 29 February in a leap year (59 < 60).
  int month = 1;
  while (days >= before[month]) ++month;
  p.month = month;
  p.day = days - before[month - 1] + 1;
  p.hour = static_cast<int>(inDay / kTicksPerHour);
  p.minute = static_cast<int>(inDay / kTicksPerMinute % 60);
  p.second = static_cast<int>(inDay / DateTime::kTicksPerSecond % 60);
  return p;
}

enum class HourForm { Twelve, TwelveNoDesignator, TwentyFour };

std::string Format(DateTime t, HourForm form) {
  Parts p = Split(t);
  int hour = p.hour;
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  if (form != HourForm::TwentyFour) hour = hour % 12 == 0 ? 12 : hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d%s", p.year, p.month, p.day, hour,
                p.minute, p.second, form == HourForm::Twelve ? (p.hour < 12 ? " AM" : " PM") : "");
  return buf;
}

// Reads exactly `count` ASCII digits (no locale, no sign, no blanks).
bool ReadDigits(std::string_view text, size_t& at, int count, int& out) {
  // `at` moves only past characters already matched, so it cannot exceed the size and the unsigned
  // subtraction cannot wrap. On failure `at` and `out` keep their values.
  if (text.size() - at < static_cast<size_t>(count)) return false;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  out = value;
  return true;
}

bool ReadChar(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// Reads left to right and gives up at the first mismatch. Only the hour is checked here, since its
// range depends on the form; FromParts checks the other fields.
std::optional<DateTime> Parse(std::string_view text, HourForm form) {
  size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, at, 4, year) || !ReadChar(text, at, '-') ||
      !ReadDigits(text, at, 2, month) || !ReadChar(text, at, '-') ||
      !ReadDigits(text, at, 2, day) || !ReadChar(text, at, ' ') || !ReadDigits(text, at, 2, hour) ||
      !ReadChar(text, at, ':') || !ReadDigits(text, at, 2, minute) || !ReadChar(text, at, ':') ||
      !ReadDigits(text, at, 2, second))
    return std::nullopt;
  if (form == HourForm::TwentyFour) {
    if (hour > 23) return std::nullopt;
  } else {
    if (hour < 1 || hour > 12) return std::nullopt;
  }
  if (form == HourForm::Twelve) {
    // The length is tested before text[at + 1] is read, so a text cut off after the blank is
    // rejected without reading past its end.
    if (!ReadChar(text, at, ' ') || text.size() - at < 2 || text[at + 1] != 'M')
      return std::nullopt;
    char designator = text[at];
    if (designator != 'A' && designator != 'P') return std::nullopt;
    at += 2;
    // Turns 12 into 0 before PM adds its half day: 12 AM gives 0, 12 PM gives 12 and 09 PM gives
    // 21.
    hour %= 12;
    if (designator == 'P') hour += 12;
  }
  if (at != text.size()) return std::nullopt;
  return DateTime::FromParts(year, month, day, hour, minute, second);
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  const int* before = kDaysBeforeMonth[IsLeapYear(year) ? 1 : 0];
  return before[month] - before[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return std::nullopt;
  // Whole days since 0001-01-01: 2021-03-07 gives 737790 + 59 + 6 = 737855.
  int64_t days =
      DaysBeforeYear(year) + kDaysBeforeMonth[IsLeapYear(year) ? 1 : 0][month - 1] + (day - 1);
  DateTime t;
  t.ticks = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
            second * kTicksPerSecond;
  return t;
}

int DateTime::Year() const { return Split(*this).year; }
int DateTime::Month() const { return Split(*this).month; }
int DateTime::Day() const { return Split(*this).day; }
int DateTime::Hour() const { return Split(*this).hour; }
int DateTime::Minute() const { return Split(*this).minute; }
int DateTime::Second() const { return Split(*this).second; }

DateTime DateTime::AddSeconds(double seconds) const {
  // NaN would fail both range tests below and reach llround, which has no defined result for it.
  if (std::isnan(seconds)) return *this;
  double delta = seconds * static_cast<double>(kTicksPerSecond);
  DateTime out;
  // Compare as doubles first so a huge amount cannot overflow the tick count.
  if (delta >= static_cast<double>(kMaxTicks - ticks)) {
    out.ticks = kMaxTicks;
  } else if (delta <= static_cast<double>(-ticks)) {
    out.ticks = 0;
  } else {
    // The limits were rounded when they became doubles, so a sum near either end can still pass it
    // by some ticks; the clamp catches that.
    out.ticks = std::clamp<int64_t>(ticks + std::llround(delta), 0, kMaxTicks);
  }
  return out;
}

DateTime DateTime::WholeSeconds() const {
  DateTime out;
  out.ticks = ticks - ticks % kTicksPerSecond;
  return out;
}

double operator-(DateTime a, DateTime b) {
  // Subtracts as integers first: present-day tick counts need more than the 53 bits a double holds
  // exactly, so converting each one first would lose ticks.
  return static_cast<double>(a.ticks - b.ticks) / static_cast<double>(DateTime::kTicksPerSecond);
}

double TotalHours(DateTime later, DateTime earlier) {
  return static_cast<double>(later.ticks - earlier.ticks) / static_cast<double>(kTicksPerHour);
}

std::string FormatStamp(DateTime t) { return Format(t, HourForm::Twelve); }
std::string FormatReduced(DateTime t) { return Format(t, HourForm::TwelveNoDesignator); }
std::string FormatIso(DateTime t) { return Format(t, HourForm::TwentyFour); }

std::optional<DateTime> ParseStamp(std::string_view text) { return Parse(text, HourForm::Twelve); }
std::optional<DateTime> ParseReduced(std::string_view text) {
  return Parse(text, HourForm::TwelveNoDesignator);
}
std::optional<DateTime> ParseIso(std::string_view text) {
  return Parse(text, HourForm::TwentyFour);
}

int64_t ToBinaryLocal(DateTime local, int utcOffsetMinutes) {
  constexpr int64_t kTicksCeiling = int64_t{1} << 62;
  constexpr uint64_t kLocalFlag = uint64_t{1} << 63;
  // The offset is positive east of Greenwich: 12:00 at 120 minutes is 10:00 universal time.
  int64_t utc = local.ticks - static_cast<int64_t>(utcOffsetMinutes) * kTicksPerMinute;
  // A local time just after year 1 east of Greenwich is before year 1 in universal time;
  // the value wraps into the 62 bits instead of spilling into the flag bits.
  if (utc < 0) utc += kTicksCeiling;
  // kMaxTicks is below 2^62, so the mask leaves ordinary dates unchanged.
  auto bits = (static_cast<uint64_t>(utc) & (kTicksCeiling - 1)) | kLocalFlag;
  return static_cast<int64_t>(bits);
}

void Clock::Set(DateTime localNow, int utcOffsetMinutes) {
  now_ = localNow;
  utcOffsetMinutes_ = utcOffsetMinutes;
  // A fraction left from the old time must not leak into the new one, or runs with the same start
  // could differ by a tick.
  pendingTicks_ = 0;
}

void Clock::SetFromSystem() {
  using namespace std::chrono;
  auto sinceEpoch = system_clock::now().time_since_epoch();
  auto whole = duration_cast<seconds>(sinceEpoch);
  // Nanoseconds to 100 ns ticks. std::tm holds whole seconds only, so this part is kept aside and
  // added to the local time at the end.
  auto fraction = duration_cast<nanoseconds>(sinceEpoch - whole).count() / 100;
  std::time_t t = static_cast<std::time_t>(whole.count());
  std::tm local{}, utc{};
  if (!localtime_r(&t, &local) || !gmtime_r(&t, &utc)) {
    Log::Error("clock: the system time cannot be read; the clock keeps its time");
    return;
  }
  auto toDateTime = [](const std::tm& tm) {
    // A leap second (tm_sec 60) is read as 59.
    return DateTime::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                               std::min(tm.tm_sec, 59));
  };
  auto localTime = toDateTime(local);
  auto utcTime = toDateTime(utc);
  if (!localTime || !utcTime) {
    Log::Error("clock: the system time is out of range; the clock keeps its time");
    return;
  }
  // The offset is what separates the two readings of the same instant (tm_gmtoff is not
  // everywhere).
  auto offsetMinutes = static_cast<int>(std::lround((*localTime - *utcTime) / 60.0));
  DateTime now = *localTime;
  now.ticks += fraction;
  Set(now, offsetMinutes);
}

void Clock::Advance(double seconds) {
  // Written as !(seconds > 0) so that NaN is turned away too.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  pendingTicks_ += seconds * static_cast<double>(DateTime::kTicksPerSecond);
  // Only whole ticks move the clock. At 1/60 s a frame is 166666.67 ticks: the first adds 166666
  // and keeps 0.67, the next adds 166667. Without the carry the clock would fall behind.
  double whole = std::floor(pendingTicks_);
  pendingTicks_ -= whole;
  // Tested before the cast, so a huge step stops at the last tick instead of overflowing.
  if (whole >= static_cast<double>(DateTime::kMaxTicks - now_.ticks)) {
    now_.ticks = DateTime::kMaxTicks;
  } else {
    now_.ticks += static_cast<int64_t>(whole);
  }
}

}  // namespace zd
