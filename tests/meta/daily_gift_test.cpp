// The daily gift by day and by clock (the engine's clock, set and advanced by the test),
// and the doubling offer.
#include <gtest/gtest.h>

#include "meta/daily_check.h"
#include "meta/daily_control.h"
#include "meta/meta_fixture.h"
#include "meta/x2_coin_daily_control.h"
#include "platform/animator.h"
#include "session/economy_rules.h"

namespace game {
namespace {

// Seconds in an hour. Divided the other way, 1.0 / kHour is one second expressed in hours.
constexpr double kHour = 3600;

class DailyGiftTest : public testing::MetaTest {
 protected:
  // Preferences a test needs must be set before this call, since the scene is loaded and the panel
  // opened here.
  DailyControl& OpenDaily(int32_t money = 0) {
    startRecord.gameMoney = money;
    Load();
    Open(ui().DailyPanel);
    return *ui().DailyPanel->GetComponentInChildren<DailyControl>();
  }
  X2CoinDailyControl& Offer() const {
    return *ui().DailyPanel->GetComponentInChildren<X2CoinDailyControl>(true);
  }
  // "o" open, "x" closed, day 1 first.
  std::string Days(const DailyControl& d) const {
    std::string out;
    for (int i = 0; i < 4; ++i) {
      const bool open = d.ReceiveBtn[static_cast<size_t>(i)]->interactable;
      // Button and cover must always be opposites: a day is either pressable or covered. The index
      // counts from 0, so entry 0 is day 1.
      EXPECT_EQ(d.Daily_Disable_Image_Day[static_cast<size_t>(i)]->activeSelf(), !open);
      out += open ? 'o' : 'x';
    }
    return out;
  }
  // Goes through the real button, so a closed day returns false. PressGetGiftByDay skips that
  // barrier and tests the control's own refusal.
  bool Claim(int day) {
    std::string path = "box/Day" + std::to_string(day) + "/ReceiveBtn";
    return Click(ui().DailyPanel, path.c_str());
  }
  bool Badge(const DailyControl& d) const { return d._imageNoticeDaily->activeSelf(); }
  // Moves the clock only and runs no frames, so a test has to call CheckNoticeSetting itself
  // before it looks for a new day.
  void Later(double seconds) { engine->clock.Advance(seconds); }
};

TEST_F(DailyGiftTest, ANewGameHasDayOneOpenAndTheBadgeLit) {
  DailyControl& daily = OpenDaily();
  EXPECT_EQ(Days(daily), "oxxx");
  EXPECT_TRUE(Badge(daily));
  // A closed day's cover takes the press: its button is not interactable.
  EXPECT_FALSE(Claim(2));
}

TEST_F(DailyGiftTest, AClaimPaysStoresTheDayAndTimeAndClosesEveryDay) {
  DailyControl& daily = OpenDaily(30);
  ASSERT_TRUE(Claim(1));
  // The 30 coins held before plus 200 for day 1.
  EXPECT_EQ(coins(), 230);
  EXPECT_EQ(prefs().GetInt(PrefKeys::DaNhanDaily_Day, 1), DailyControl::kClaimed);
  EXPECT_EQ(prefs().GetInt(PrefKeys::CheckDaNhanGiftDay), 1);
  // Claiming does not move the day on; that waits for the check made 24 hours later.
  EXPECT_EQ(prefs().GetInt(PrefKeys::IndexDayGift), 1);
  EXPECT_EQ(prefs().GetString(PrefKeys::DateDaily), "2021-03-07 10:00:00 AM");
  EXPECT_EQ(Days(daily), "xxxx");
  EXPECT_FALSE(Badge(daily));
  ASSERT_TRUE(daily.PanelX2CoinDaily->activeSelf());
  EXPECT_EQ(Offer().Earn_Txt->text, "+200");
  EXPECT_EQ(Offer().indexDay, 1);
  EXPECT_EQ(Offer().valueBonus, 200);
}

TEST_F(DailyGiftTest, TheNextDayOpensTwentyFourHoursAfterTheClaim) {
  struct Case {
    double hoursAfter;
    int32_t day;
    bool badge;
    const char* days;
  };
  // The limit is inclusive: 86399 seconds after the claim nothing opens, at 86400 day 2 does.
  const Case cases[] = {
      {1, 1, false, "xxxx"},
      {24 - 1.0 / kHour, 1, false, "xxxx"},  // 23 h 59 min 59 s
      {24, 2, true, "xoxx"},
      {24 * 7, 2, true, "xoxx"},  // a week away still opens only the next day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hoursAfter);
    // Preferences outlast Load, so each case clears the claims of the one before and winds the
    // clock back to the same start.
    for (int d = 1; d <= 4; ++d) prefs().SetInt(PrefKeys::DaNhanDaily_Day, d, 0);
    prefs().SetInt(PrefKeys::IndexDayGift, 1);
    prefs().SetInt(PrefKeys::CheckDaNhanGiftDay, 0);
    engine->clock.Set(*zd::DateTime::FromParts(2021, 3, 7, 10, 0, 0), 60);
    DailyControl& daily = OpenDaily();
    ASSERT_TRUE(Claim(1));
    Later(c.hoursAfter * kHour);
    // This call moves the stored day and sets the badge; ShowGiftByDay then brings the buttons in
    // line with that day. The order matters, as the claim has closed all four.
    daily.CheckNoticeSetting();
    EXPECT_EQ(prefs().GetInt(PrefKeys::IndexDayGift), c.day);
    EXPECT_EQ(Badge(daily), c.badge);
    daily.ShowGiftByDay();
    EXPECT_EQ(Days(daily), c.days);
  }
}

TEST_F(DailyGiftTest, FourDaysThenTheSequenceIsOverForGood) {
  DailyControl& daily = OpenDaily();
  int32_t expected = 0;
  for (int day = 1; day <= 4; ++day) {
    SCOPED_TRACE(day);
    daily.ShowGiftByDay();
    std::string days = "xxxx";
    days[static_cast<size_t>(day - 1)] = 'o';
    EXPECT_EQ(Days(daily), days);
    ASSERT_TRUE(Claim(day));
    // The running total goes 200, 700, 1700, 3700.
    expected += EconomyRules::DailyGiftCoins(day);
    EXPECT_EQ(coins(), expected);
    Later(24 * kHour);
    daily.CheckNoticeSetting();
  }
  // Written out in figures because the loop takes its amounts from EconomyRules itself and would
  // follow any change there.
  EXPECT_EQ(coins(), 200 + 500 + 1000 + 2000);
  // 5 is one past the last day and marks the end. A further day on the clock must not raise it to
  // 6 or start again at 1.
  EXPECT_EQ(prefs().GetInt(PrefKeys::IndexDayGift), 5);
  EXPECT_FALSE(Badge(daily));  // nothing waits after the last day
  daily.ShowGiftByDay();
  EXPECT_EQ(Days(daily), "xxxx");
  Later(24 * kHour);
  daily.CheckNoticeSetting();
  EXPECT_EQ(prefs().GetInt(PrefKeys::IndexDayGift), 5);
  EXPECT_FALSE(Badge(daily));
}

TEST_F(DailyGiftTest, AClosedOrUnknownDayPaysAndMovesNothing) {
  DailyControl& daily = OpenDaily(0);
  // Day 1 is the open one, so 2 to 4 are closed and the rest do not exist. The control is called
  // directly, and as nothing may change, every round starts from the same state.
  for (int day : {2, 3, 4, 0, 5, -1, 99}) {
    SCOPED_TRACE(day);
    daily.PressGetGiftByDay(day);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(prefs().GetInt(PrefKeys::IndexDayGift), 1);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CheckDaNhanGiftDay), 0);
    EXPECT_EQ(prefs().GetString(PrefKeys::DateDaily), "");
    EXPECT_FALSE(daily.PanelX2CoinDaily->activeSelf());
  }
  // A claimed day cannot be claimed again.
  daily.PressGetGiftByDay(1);
  daily.PressGetGiftByDay(1);
  EXPECT_EQ(coins(), 200);
}

TEST_F(DailyGiftTest, TheDoublingPaysTheGiftOnceMore) {
  // Sets up a player who has taken days 1 and 2 and has day 3 waiting. In the calls with three
  // arguments the day comes first, then the value stored for it.
  prefs().SetInt(PrefKeys::IndexDayGift, 3);
  prefs().SetInt(PrefKeys::CheckDaNhanGiftDay, 2);
  prefs().SetInt(PrefKeys::DaNhanDaily_Day, 1, 1);
  prefs().SetInt(PrefKeys::DaNhanDaily_Day, 2, 2);
  DailyControl& daily = OpenDaily();
  EXPECT_EQ(Days(daily), "xxox");
  ASSERT_TRUE(Claim(3));
  EXPECT_EQ(coins(), 1000);
  Frames(1);
  ads->rewardsPerShow = 2;
  ASSERT_TRUE(Click(ui().DailyPanel, "PanelX2CoinDaily/X2CoinDaily_Btn"));
  EXPECT_EQ(daily.mIndexDay, 3);
  Frames(1);
  // The gift's 1000 is paid once more and not twice, although the service reports two rewards. The
  // stored state of the day is what changes to kDoubled.
  EXPECT_EQ(coins(), 2000);
  EXPECT_EQ(prefs().GetInt(PrefKeys::DaNhanDaily_Day, 3), DailyControl::kDoubled);
  // The text now shows gift and doubling together, not the second payment alone.
  EXPECT_EQ(Offer().Earn_Txt->text, "+2000");
  EXPECT_TRUE(Offer().animatorZoom->GetBool("isZoom"));
  // A second video for the same day pays nothing.
  Offer().RewardX2CoinDaily_VideoAds();
  EXPECT_EQ(coins(), 2000);
  // The panels close by themselves; 1.6 seconds is enough for both to be gone.
  Run(1.6);
  EXPECT_FALSE(daily.PanelX2CoinDaily->activeSelf());
  EXPECT_FALSE(ui().DailyPanel->activeSelf());
}

TEST_F(DailyGiftTest, NoThanksAndCloseHideThePanel) {
  DailyControl& daily = OpenDaily();
  ASSERT_TRUE(Claim(1));
  Frames(1);
  ASSERT_TRUE(Click(ui().DailyPanel, "PanelX2CoinDaily/NoThanks_Btn"));
  // Declining closes the whole daily panel, not just the offer, and the gift already paid is kept.
  EXPECT_FALSE(ui().DailyPanel->activeSelf());
  EXPECT_EQ(coins(), 200);
  Open(ui().DailyPanel);
  ASSERT_TRUE(Click(ui().DailyPanel, "box/Close_Btn"));
  EXPECT_FALSE(ui().DailyPanel->activeSelf());
  (void)daily;
}

TEST_F(DailyGiftTest, StampsAreReadInTheStampFormThenTheReducedForm) {
  const zd::DateTime now = *zd::DateTime::FromParts(2021, 3, 8, 22, 0, 0);
  struct Case {
    const char* stamp;
    std::optional<double> hours;
  };
  // The present is 10 PM on the 8th. 9:30 AM that day is 12.5 hours back, while 11:00:00 without a
  // designator is compared with 10:00 and gives -1: a stamp ahead of the present comes out
  // negative, not as 0.
  const Case cases[] = {
      {"2021-03-07 10:00:00 PM", 24.0},
      {"2021-03-07 10:00:01 PM", 24.0 - 1.0 / kHour},
      {"2021-03-08 09:30:00 AM", 12.5},
      // Without the designator both sides are on the 12-hour clock: 10 PM reads as 10.
      {"2021-03-07 10:00:00", 24.0},
      {"2021-03-08 11:00:00", -1.0},
      {"07/03/2021 10:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    std::optional<double> h = DailyCheck::HoursSince(c.stamp, now);
    // Stops the test if only one side has a value, so the expected hours can be read below
    // whenever h is set.
    ASSERT_EQ(h.has_value(), c.hours.has_value());
    if (h) {
      EXPECT_NEAR(*h, *c.hours, 1e-9);
    }
  }
}

TEST_F(DailyGiftTest, AnUnreadableStampLeavesTheDayAndTheBadgeAsTheyAre) {
  prefs().SetInt(PrefKeys::IndexDayGift, 2);
  prefs().SetInt(PrefKeys::CheckDaNhanGiftDay, 2);
  prefs().SetString(PrefKeys::DateDaily, "not a date");
  DailyControl& daily = OpenDaily();
  // 100 hours would be ample for a readable stamp to open the next day, so the unchanged day is
  // down to the stamp.
  Later(100 * kHour);
  daily.CheckNoticeSetting();
  EXPECT_EQ(prefs().GetInt(PrefKeys::IndexDayGift), 2);
  EXPECT_FALSE(Badge(daily));
}

}  // namespace
}  // namespace game
