#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zd {
namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  std::optional<DateTime> t = DateTime::FromParts(y, mo, d, h, mi, s);
  EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d << " " << h << ":" << mi << ":" << s;
  return t.value_or(DateTime{});
}

TEST(DateTime, FromPartsKnowsLeapYearsAndMonthLengths) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  const Case cases[] = {
      {2024, 2, 29, true},  {2023, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},
      {2100, 2, 29, false}, {1600, 2, 29, true},  {2023, 2, 28, true},  {2023, 4, 30, true},
      {2023, 4, 31, false}, {2023, 6, 31, false}, {2023, 9, 31, false}, {2023, 11, 31, false},
      {2023, 1, 31, true},  {2023, 12, 31, true}, {2023, 7, 31, true},  {2023, 8, 31, true},
      {2023, 1, 32, false}, {2023, 0, 1, false},  {2023, 13, 1, false}, {2023, 5, 0, false},
      {1, 1, 1, true},      {9999, 12, 31, true}, {0, 12, 31, false},   {10000, 1, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime::FromParts(c.year, c.month, c.day).has_value(), c.valid)
        << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_FALSE(DateTime::FromParts(2023, 5, 5, 24, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(2023, 5, 5, 0, 60, 0));
  EXPECT_FALSE(DateTime::FromParts(2023, 5, 5, 0, 0, 60));
  EXPECT_FALSE(DateTime::FromParts(2023, 5, 5, -1, 0, 0));
}

TEST(DateTime, TicksCountFromYearOne) {
  EXPECT_EQ(At(1, 1, 1).ticks, 0);
  // (2021-03-07 - 0001-01-01) = 737855 days; x 864'000'000'000 ticks a day.
  EXPECT_EQ(At(2021, 3, 7).ticks, 637506720000000000);
  EXPECT_EQ(At(9999, 12, 31, 23, 59, 59).ticks, DateTime::kMaxTicks - 9'999'999);
}

// Every day over a few years, across leap days, the turns of 100 and 400 years: the
// day count goes up by one and the parts read back.
TEST(DateTime, PartsReadBackOnEveryDay) {
  const int ranges[][2] = {{1, 5}, {1598, 1602}, {1899, 1901}, {1999, 2005}, {9996, 9999}};
  for (const auto& range : ranges) {
    int64_t previous = -1;
    for (int y = range[0]; y <= range[1]; ++y) {
      for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= DateTime::DaysInMonth(y, m); ++d) {
          DateTime t = At(y, m, d, 23, 59, 58);
          if (previous >= 0) {
            ASSERT_EQ(t.ticks - previous, DateTime::kTicksPerDay);
          }
          previous = t.ticks;
          ASSERT_EQ(t.Year(), y);
          ASSERT_EQ(t.Month(), m);
          ASSERT_EQ(t.Day(), d);
          ASSERT_EQ(t.Hour(), 23);
          ASSERT_EQ(t.Minute(), 59);
          ASSERT_EQ(t.Second(), 58);
        }
      }
    }
  }
}

TEST(DateTime, DifferencesAndAddSeconds) {
  DateTime claim = At(2021, 3, 7, 10, 0, 0);
  EXPECT_EQ(TotalHours(At(2021, 3, 8, 10, 0, 0), claim), 24.0);
  EXPECT_LT(TotalHours(At(2021, 3, 8, 9, 59, 59), claim), 24.0);
  EXPECT_EQ(At(2021, 3, 8, 10, 0, 0) - claim, 86400.0);
  EXPECT_EQ(claim - At(2021, 3, 7, 10, 0, 30), -30.0);
  // Across a month end and a leap day.
  EXPECT_EQ(TotalHours(At(2024, 3, 1), At(2024, 2, 28)), 48.0);

  EXPECT_EQ(claim.AddSeconds(86400), At(2021, 3, 8, 10, 0, 0));
  EXPECT_EQ(claim.AddSeconds(-3600.5).ticks, At(2021, 3, 7, 8, 59, 59).ticks + 5'000'000);
  EXPECT_EQ(claim.AddSeconds(0.25).WholeSeconds(), claim);
  EXPECT_EQ(claim.AddSeconds(1e300).ticks, DateTime::kMaxTicks);
  EXPECT_EQ(claim.AddSeconds(-1e300).ticks, 0);
  EXPECT_LT(At(2021, 1, 1), At(2021, 1, 2));
}

struct TextCase {
  int hour, minute, second;
  const char* stamp;
  const char* reduced;
  const char* iso;
};

TEST(DateTime, FormatsAroundMidnightAndNoon) {
  const TextCase cases[] = {
      {0, 0, 0, "2021-03-07 12:00:00 AM", "2021-03-07 12:00:00", "2021-03-07 00:00:00"},
      {0, 30, 5, "2021-03-07 12:30:05 AM", "2021-03-07 12:30:05", "2021-03-07 00:30:05"},
      {1, 0, 0, "2021-03-07 01:00:00 AM", "2021-03-07 01:00:00", "2021-03-07 01:00:00"},
      {11, 59, 59, "2021-03-07 11:59:59 AM", "2021-03-07 11:59:59", "2021-03-07 11:59:59"},
      {12, 0, 0, "2021-03-07 12:00:00 PM", "2021-03-07 12:00:00", "2021-03-07 12:00:00"},
      {13, 0, 0, "2021-03-07 01:00:00 PM", "2021-03-07 01:00:00", "2021-03-07 13:00:00"},
      {21, 5, 30, "2021-03-07 09:05:30 PM", "2021-03-07 09:05:30", "2021-03-07 21:05:30"},
      {23, 59, 59, "2021-03-07 11:59:59 PM", "2021-03-07 11:59:59", "2021-03-07 23:59:59"},
  };
  for (const TextCase& c : cases) {
    DateTime t = At(2021, 3, 7, c.hour, c.minute, c.second);
    EXPECT_EQ(FormatStamp(t), c.stamp);
    EXPECT_EQ(FormatReduced(t), c.reduced);
    EXPECT_EQ(FormatIso(t), c.iso);
    // A fraction of a second is not written.
    EXPECT_EQ(FormatStamp(t.AddSeconds(0.9)), c.stamp);

    EXPECT_EQ(ParseStamp(c.stamp), t) << c.stamp;
    EXPECT_EQ(ParseIso(c.iso), t) << c.iso;
    // The reduced form has lost AM/PM; its hour reads back as written.
    int reducedHour = c.hour % 12 == 0 ? 12 : c.hour % 12;
    EXPECT_EQ(ParseReduced(c.reduced), At(2021, 3, 7, reducedHour, c.minute, c.second))
        << c.reduced;
  }
  EXPECT_EQ(FormatStamp(At(1, 1, 1)), "0001-01-01 12:00:00 AM");
  EXPECT_EQ(FormatIso(At(9999, 12, 31, 23, 59, 59)), "9999-12-31 23:59:59");
}

TEST(DateTime, ParsersRoundTripOverAYear) {
  for (DateTime t = At(2024, 1, 1, 0, 0, 7); t < At(2025, 1, 1); t = t.AddSeconds(3 * 3600 + 61)) {
    ASSERT_EQ(ParseStamp(FormatStamp(t)), t) << FormatStamp(t);
    ASSERT_EQ(ParseIso(FormatIso(t)), t) << FormatIso(t);
    std::optional<DateTime> reduced = ParseReduced(FormatReduced(t));
    ASSERT_TRUE(reduced) << FormatReduced(t);
    ASSERT_EQ(FormatReduced(*reduced), FormatReduced(t));
  }
}

TEST(DateTime, ParsersRejectMalformedText) {
  const char* badStamps[] = {
      "",
      "2021-03-07 09:05:30",      // no designator
      "2021-03-07 09:05:30 PM ",  // trailing blank
      " 2021-03-07 09:05:30 PM",  // leading blank
      "2021-03-07 09:05:30 PMx",  // trailing junk
      "2021-03-07 09:05:30 pm",   // designator in lower case
      "2021-03-07 09:05:30 XM",
      "2021-03-07 09:05:30 P",
      "2021-03-07 09:05:30  PM",  // two blanks
      "2021-03-07 9:05:30 PM",    // single-digit hour
      "2021-3-07 09:05:30 PM",    // single-digit month
      "2021-03-7 09:05:30 PM",    // single-digit day
      "21-03-07 09:05:30 PM",     // two-digit year
      "2021/03/07 09:05:30 PM",   // wrong date separator
      "2021-03-07T09:05:30 PM",   // wrong separator before the time
      "2021-03-07 09.05.30 PM",   // wrong time separator
      "2021-03-07 00:05:30 AM",   // hour 00 is not on the 12-hour clock
      "2021-03-07 13:05:30 PM",   // nor is 13
      "2021-03-07 09:60:30 PM",
      "2021-03-07 09:05:60 PM",
      "2021-13-07 09:05:30 PM",
      "2021-00-07 09:05:30 PM",
      "2021-02-29 09:05:30 PM",  // not a leap year
      "2021-04-31 09:05:30 PM",
      "0000-01-01 12:00:00 AM",
      "+021-03-07 09:05:30 PM",
      "2021-03-07 09:05:-3 PM",
      "2021-03-07 09:05:30 PM\n",
  };
  for (const char* text : badStamps) EXPECT_FALSE(ParseStamp(text)) << '"' << text << '"';

  const char* badReduced[] = {"2021-03-07 09:05:30 PM", "2021-03-07 00:05:30",
                              "2021-03-07 13:05:30", "2021-03-07 09:05:3", "2021-03-07 09:05:30 "};
  for (const char* text : badReduced) EXPECT_FALSE(ParseReduced(text)) << '"' << text << '"';

  const char* badIso[] = {"2021-03-07 24:00:00", "2021-03-07 9:05:30",  "2021-03-07 21:05:30 PM",
                          "2021-03-07 21:05",    "2021-02-30 10:00:00", "2021-03-07 21:05:30Z"};
  for (const char* text : badIso) EXPECT_FALSE(ParseIso(text)) << '"' << text << '"';
  // A NUL inside the text is not the end of it.
  EXPECT_FALSE(ParseIso(std::string_view("2021-03-07 21:05:30\0x", 21)));
}

TEST(DateTime, BinaryLocalValue) {
  // 2021-03-07 21:05:30 local at UTC+01:00 is 20:05:30 universal time:
  //   737855 days x 864'000'000'000 + 72330 s x 10'000'000 = 637'507'443'300'000'000 ticks,
  //   with the top bit set: 637'507'443'300'000'000 - 2^63 = -8'585'864'593'554'775'808.
  DateTime local = At(2021, 3, 7, 21, 5, 30);
  EXPECT_EQ(ToBinaryLocal(local, 60), -8585864593554775808LL);
  // West of Greenwich (UTC-05:30) universal time is later: 637'507'677'300'000'000 ticks.
  EXPECT_EQ(ToBinaryLocal(local, -330), -8585864359554775808LL);

  for (int offset : {-720, -330, 0, 60, 840}) {
    int64_t v = ToBinaryLocal(local, offset);
    EXPECT_LT(v, 0);
    EXPECT_EQ(static_cast<uint64_t>(v) >> 62, 2u);  // top bit set, the one below clear
    EXPECT_EQ(static_cast<int64_t>(static_cast<uint64_t>(v) & ((1ULL << 62) - 1)),
              local.ticks - offset * 60 * DateTime::kTicksPerSecond);
  }
}

TEST(DateTime, BinaryLocalWrapsBeforeYearOne) {
  // 0001-01-01 00:30 at UTC+01:00 is half an hour before tick 0: -18'000'000'000 ticks,
  // wrapped by 2^62 to 4'611'686'000'427'387'904, with the top bit set:
  // -4'611'686'036'427'387'904.
  int64_t v = ToBinaryLocal(At(1, 1, 1, 0, 30, 0), 60);
  EXPECT_EQ(v, -4611686036427387904LL);
  EXPECT_EQ(static_cast<uint64_t>(v) >> 62, 2u);
  // The far end stays inside the 62 bits as well.
  DateTime last;
  last.ticks = DateTime::kMaxTicks;
  EXPECT_EQ(static_cast<uint64_t>(ToBinaryLocal(last, -840)) >> 62, 2u);
}

TEST(Clock, SetAndAdvance) {
  Clock clock;
  DateTime start = At(2021, 3, 7, 23, 59, 59);
  clock.Set(start, 120);
  EXPECT_EQ(clock.Now(), start);
  EXPECT_EQ(clock.UtcOffsetMinutes(), 120);
  EXPECT_EQ(clock.NowBinary(), ToBinaryLocal(start, 120));

  clock.Advance(1.0);
  EXPECT_EQ(clock.Now(), At(2021, 3, 8));
  clock.Advance(-5.0);
  clock.Advance(std::numeric_limits<double>::quiet_NaN());
  clock.Advance(std::numeric_limits<double>::infinity());
  EXPECT_EQ(clock.Now(), At(2021, 3, 8));
}

TEST(Clock, FrameStepsDoNotDrift) {
  // An hour of 1/60 s frames. Rounding each frame to whole ticks would lose a third of a
  // tick per frame (7 ms over the hour); the carried fraction keeps it exact.
  Clock clock;
  DateTime start = At(2021, 3, 7, 10, 0, 0);
  clock.Set(start, 0);
  for (int i = 0; i < 60 * 3600; ++i) clock.Advance(1.0 / 60.0);
  EXPECT_NEAR(clock.Now() - start, 3600.0, 1e-6);
}

TEST(Clock, SetFromSystemReadsAPlausibleTime) {
  Clock clock;
  clock.SetFromSystem();
  EXPECT_GE(clock.Now().Year(), 2020);
  EXPECT_LE(std::abs(clock.UtcOffsetMinutes()), 14 * 60);
  EXPECT_TRUE(ParseIso(FormatIso(clock.Now())));
}

}  // namespace
}  // namespace zd
