// The display's badges: the first free spin, the free-spin badge and the daily badge.
#include <gtest/gtest.h>

#include "meta/check_notice.h"
#include "meta/daily_control.h"
#include "meta/fortune_wheel_manager.h"
#include "meta/meta_fixture.h"

namespace game {
namespace {

// Checks when the two badges on the menu buttons are lit. Loading the scene runs the check, which
// reads the stored spin count and the daily gift's state; the tests set or use these up and load
// again to see the result. The badges are reached through CheckNotice::instance, so Load has to
// come first.
class NoticeBadgesTest : public testing::MetaTest {
 protected:
  CheckNotice& notice() const { return *CheckNotice::instance; }
  bool Lucky() const { return notice()._imageNoticeLuckySpin->activeSelf(); }
  bool Daily() const { return notice()._imageNoticeDaily->activeSelf(); }
};

TEST_F(NoticeBadgesTest, TheBadgesHangOnTheMenuButtons) {
  Load();
  ASSERT_TRUE(CheckNotice::instance);
  EXPECT_EQ(notice()._imageNoticeLuckySpin->transform.parent()->gameObject().name, "Spin_Btn");
  EXPECT_EQ(notice()._imageNoticeDaily->transform.parent()->gameObject().name, "Daily_Btn");
}

// With no spin count stored, the first load grants one turn, which lights the spin badge.
TEST_F(NoticeBadgesTest, ANewPlayerGetsOneFreeSpinAndBothBadges) {
  Load();
  EXPECT_EQ(prefs().GetInt(PrefKeys::NumberTurnSpin), 1);
  EXPECT_TRUE(Lucky());
  EXPECT_TRUE(Daily());
}

TEST_F(NoticeBadgesTest, AStoredSpinCountIsNeverReset) {
  struct Case {
    int32_t stored;
    bool lucky;
  };
  // A stored 0 differs from no value: a player who has used the free spin must not get it again at
  // the next start.
  const Case cases[] = {{0, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs().SetInt(PrefKeys::NumberTurnSpin, c.stored);
    Load();
    EXPECT_EQ(prefs().GetInt(PrefKeys::NumberTurnSpin), c.stored);
    EXPECT_EQ(Lucky(), c.lucky);
  }
}

TEST_F(NoticeBadgesTest, BadgesGoOutWhenUsedAndTheDailyOneReturnsADayLater) {
  Load();
  Open(ui().SpinPanel);
  auto* wheel = ui().SpinPanel->GetComponentInChildren<FortuneWheelManager>();
  wheel->TurnWheel();
  // Outlasts the 6.5 s spin, so the only turn is used up and paid before the daily panel opens.
  Run(6.6);
  Open(ui().DailyPanel);
  ui().DailyPanel->GetComponentInChildren<DailyControl>()->PressGetGiftByDay(1);

  Load();  // the next scene start
  EXPECT_FALSE(Lucky());
  EXPECT_FALSE(Daily());
  engine->clock.Advance(24 * 3600.0);
  // Within a scene a badge keeps its state until a check runs.
  Frames(5);
  EXPECT_FALSE(Daily());
  Load();
  // A day after the first gift the second is due, hence the stored index of 2. The spin badge
  // stays out, because time alone gives no new turn.
  EXPECT_TRUE(Daily());
  EXPECT_FALSE(Lucky());
  EXPECT_EQ(prefs().GetInt(PrefKeys::IndexDayGift), 2);
}

}  // namespace
}  // namespace game
