// The fortune wheel: sectors and prizes, the odds with a fixed seed, free and video
// spins, the prize panel and the doubling offer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "meta/fortune_wheel_manager.h"
#include "meta/meta_fixture.h"
#include "meta/x2_coin_spin_control.h"
#include "platform/animator.h"

namespace game {
namespace {

// Drives the wheel panel through whole spins and checks the coins, the stored spin count and which
// sub-panels are up. OpenWheel prepares the state and returns the wheel; a test then spins by a
// click or by TurnWheel, often overwrites _finalAngle to fix the draw, and lets frames pass. The
// prize goes into the session's record, which coins() reads. A spin can end by running out its
// time, by closing the panel or by pausing the app, and each way has to pay exactly once. The
// later tests follow the prize into the doubling offer.
class WheelTest : public testing::MetaTest {
 protected:
  // The spin count and the money must be set before Load, because building the scene copies
  // startRecord into the session. Open comes last and runs one frame, so the panel has started
  // when the wheel is returned.
  FortuneWheelManager& OpenWheel(int32_t spins, int32_t money = 0) {
    prefs().SetInt(PrefKeys::NumberTurnSpin, spins);
    startRecord.gameMoney = money;
    Load();
    Open(ui().SpinPanel);
    return *ui().SpinPanel->GetComponentInChildren<FortuneWheelManager>();
  }
  X2CoinSpinControl& Offer() const {
    return *ui().SpinPanel->GetComponentInChildren<X2CoinSpinControl>(true);
  }
  float WheelAngle(const FortuneWheelManager& w) const {
    return w.Circle->transform.localEulerAngles().z;
  }
};

// The wheel rests at the negated sector angle, with a full circle folded to 0: sector 90 rests at
// -90 and pays 700, sector 360 rests at 0 and pays 1000.
TEST_F(WheelTest, EachSectorPaysTheCoinsOfItsRestingAngle) {
  struct Case {
    float sector;
    int32_t resting;
    int32_t coins;
  };
  const Case cases[] = {{30, -30, 100},   {60, -60, 300},   {90, -90, 700},   {120, -120, 100},
                        {150, -150, 200}, {180, -180, 900}, {210, -210, 100}, {240, -240, 300},
                        {270, -270, 500}, {300, -300, 100}, {330, -330, 200}, {360, 0, 1000}};
  int32_t total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sector);
    EXPECT_EQ(FortuneWheelManager::RestingAngleForSector(c.sector), c.resting);
    EXPECT_EQ(FortuneWheelManager::PrizeForRestingAngle(c.resting), c.coins);
    total += c.coins;
  }
  // The twelve prizes add up to 4500. Changing one prize without balancing another shifts the
  // average payout and fails here.
  EXPECT_EQ(total, 12 * 375);  // 375 coins a spin on average
}

TEST_F(WheelTest, TheDrawIsUniformOverTheTwelveSectors) {
  FortuneWheelManager& wheel = OpenWheel(0);
  std::map<int32_t, int> bySector;
  constexpr int kSpins = 1200;
  for (int i = 0; i < kSpins; ++i) {
    // Each spin uses up one turn, so the count is refilled every round; at zero TurnWheel would
    // not have a free spin to start.
    wheel.NumberTurnSpin = 1;
    wheel.TurnWheel();
    // _finalAngle is minus the sector angle minus five full turns of 360, so -1890 gives 1890 -
    // 1800 = 90, the sector drawn.
    ++bySector[static_cast<int32_t>(-wheel._finalAngle) - 1800];
    ui().SpinPanel->SetActive(false);  // closing mid-spin ends it at once
    ui().SpinPanel->SetActive(true);
  }
  ASSERT_EQ(bySector.size(), 12u);
  for (const auto& [sector, n] : bySector) {
    EXPECT_EQ(sector % 30, 0);
    // 1200 spins over 12 sectors make 100 expected per sector, and 70 to 130 are accepted. The
    // fixture seeds the random generator with a fixed number, so the counts repeat from run to
    // run.
    EXPECT_NEAR(n, kSpins / 12, 30) << sector;
  }
  // Every stop paid its prize.
  int64_t expected = 0;
  for (const auto& [sector, n] : bySector)
    expected +=
        int64_t{n} * FortuneWheelManager::PrizeForRestingAngle(
                         FortuneWheelManager::RestingAngleForSector(static_cast<float>(sector)));
  // The record started with no money, so the balance is the sum of the prizes alone. A spin paid
  // twice, or lost when the panel closed, would show here.
  EXPECT_EQ(coins(), expected);
}

// Follows one spin along its time line: 3.25 s is the middle, at 6.45 s it still turns and nothing
// is paid, at 6.55 s it has stopped and the 700 coins are added to the 50.
TEST_F(WheelTest, AFreeSpinTurnsSixAndAHalfSecondsThenPaysAndRests) {
  FortuneWheelManager& wheel = OpenWheel(1, 50);
  EXPECT_TRUE(wheel.LuotQuay_Txt->activeSelf());
  EXPECT_FALSE(wheel.VideoAds->activeSelf());
  ASSERT_TRUE(Click(ui().SpinPanel, "PanelSpin/TurnButton"));
  EXPECT_EQ(wheel.NumberTurnSpin, 0);
  EXPECT_EQ(prefs().GetInt(PrefKeys::NumberTurnSpin), 0);
  // Set after the press, which has made its own draw, and before the next frame moves the wheel.
  // Both the turning and the prize follow from this field.
  wheel._finalAngle = -(90 + 1800.0f);  // this spin draws sector 90
  Frames(1);
  EXPECT_FALSE(wheel.TurnButton->interactable);
  EXPECT_FALSE(Click(ui().SpinPanel, "PanelSpin/TurnButton"));
  EXPECT_TRUE(wheel.VideoAds->activeSelf());
  Run(3.25 - MetaTest::kFrame);
  // Half-way in time is half-way in angle (the curve is symmetric).
  EXPECT_NEAR(std::remainder(WheelAngle(wheel) - std::fmod(-945.0f, 360.0f), 360.0f), 0, 2.0f);
  Run(3.2);
  EXPECT_TRUE(wheel._isStarted);
  EXPECT_EQ(coins(), 50);
  Run(0.1);
  EXPECT_FALSE(wheel._isStarted);
  EXPECT_EQ(coins(), 750);
  // The five extra turns are dropped at the end: -1890 is kept as -90, from where the next spin
  // starts.
  EXPECT_FLOAT_EQ(wheel._startAngle, -90);
  EXPECT_NEAR(std::remainder(WheelAngle(wheel) + 90, 360.0f), 0, 1e-3f);
  EXPECT_TRUE(wheel.PanelLucky->activeSelf());
  EXPECT_FALSE(wheel.PanelSpin->activeSelf());
  EXPECT_EQ(wheel.quantity->text, "Congratulation! You've received 700 Coin");
  Frames(1);
  EXPECT_TRUE(wheel.TurnButton->interactable);
}

// The press only requests the video. Its reward arrives with the next frame, adds one turn and
// spends it at once, so both the field and the stored count stay at 0.
TEST_F(WheelTest, WithoutASpinLeftThePressAsksForAVideoWhoseSpinEndsAtZero) {
  FortuneWheelManager& wheel = OpenWheel(0);
  EXPECT_TRUE(wheel.VideoAds->activeSelf());
  EXPECT_FALSE(wheel.LuotQuay_Txt->activeSelf());
  EXPECT_EQ(wheel._NumberTurnSpinText->text, "0");
  ASSERT_TRUE(Click(ui().SpinPanel, "PanelSpin/TurnButton"));
  EXPECT_FALSE(wheel._isStarted);
  EXPECT_EQ(AdsController::instance->currentTYPEREWARDVIDEO, TYPEREWARDVIDEO::SPIN);
  Frames(1);
  EXPECT_TRUE(wheel._isStarted);
  EXPECT_EQ(wheel.NumberTurnSpin, 0);
  EXPECT_EQ(prefs().GetInt(PrefKeys::NumberTurnSpin), 0);
  Run(6.6);
  // The draw is left random here, so only a payment is checked; the smallest prize is 100.
  EXPECT_GT(coins(), 0);
}

// The first spin takes the count from 1 to 0 and the reward brings it back to 1. An unchanged
// _finalAngle shows that the reward did not draw again over the running spin.
TEST_F(WheelTest, AVideoSpinDuringASpinIsKeptForLater) {
  FortuneWheelManager& wheel = OpenWheel(1);
  wheel.TurnWheel();
  wheel.RewardSpinLuck_VideoAds();
  EXPECT_EQ(wheel.NumberTurnSpin, 1);
  EXPECT_EQ(prefs().GetInt(PrefKeys::NumberTurnSpin), 1);
  const float final = wheel._finalAngle;
  Run(1);
  EXPECT_EQ(wheel._finalAngle, final);  // the running spin goes on
}

TEST_F(WheelTest, ClosingThePanelMidSpinPaysThePrizeAtOnce) {
  FortuneWheelManager& wheel = OpenWheel(1);
  wheel.TurnWheel();
  wheel._finalAngle = -(180 + 1800.0f);
  Run(2);
  ui().CloseSpinPanel();
  EXPECT_EQ(coins(), 900);
  EXPECT_FALSE(wheel._isStarted);
  Open(ui().SpinPanel);
  EXPECT_TRUE(wheel.PanelLucky->activeSelf());
  // Longer than a whole spin, so a spin that had survived the closing would end in this time and
  // pay a second 900.
  Run(7);
  EXPECT_EQ(coins(), 900);  // once
}

TEST_F(WheelTest, LeavingTheAppMidSpinPaysAndSavesThePrize) {
  FortuneWheelManager& wheel = OpenWheel(2, 5);
  wheel.TurnWheel();
  wheel._finalAngle = -(270 + 1800.0f);
  Run(1);
  // One of the two turns is already spent; a press that took another would leave 0 instead of 1.
  wheel.TurnWheel();  // pressed again mid-spin: nothing
  EXPECT_EQ(wheel.NumberTurnSpin, 1);
  engine->ApplicationPause(true);
  EXPECT_FALSE(wheel._isStarted);
  EXPECT_EQ(coins(), 505);
  // Pausing has to write the save file as well as pay, since the app may not come back.
  // SavedRecord loads the file anew, so this does not just read the record in memory.
  ASSERT_TRUE(SavedRecord());
  EXPECT_EQ(SavedRecord()->gameMoney, 505);
  engine->ApplicationPause(false);
  Run(7);
  EXPECT_EQ(coins(), 505);
}

TEST_F(WheelTest, ClaimingOpensTheDoublingOfferWhichPaysThePrizeOnceMore) {
  FortuneWheelManager& wheel = OpenWheel(1);
  wheel.TurnWheel();
  wheel._finalAngle = -(90 + 1800.0f);
  Run(6.6);
  ASSERT_EQ(coins(), 700);
  ASSERT_TRUE(Click(ui().SpinPanel, "PanelLucky/Claim_Btn"));
  EXPECT_FALSE(wheel.PanelLucky->activeSelf());
  EXPECT_TRUE(wheel.PanelSpin->activeSelf());
  EXPECT_TRUE(wheel.PanelPopupMap->activeSelf());
  EXPECT_FALSE(wheel._imageNoticeLuckySpin->activeSelf());  // no spin left
  ASSERT_TRUE(wheel.PanelX2CoinSpin->activeSelf());
  EXPECT_EQ(Offer().Earn_Txt->text, "+700");
  Frames(1);

  ads->rewardsPerShow = 2;  // the service reports twice: paid once
  ASSERT_TRUE(Click(ui().SpinPanel, "PanelX2CoinSpin/X2CoinSpin_Btn"));
  Frames(1);
  EXPECT_EQ(coins(), 1400);
  EXPECT_EQ(Offer().Earn_Txt->text, "+1400");
  EXPECT_TRUE(Offer().animatorZoom->GetBool("isZoom"));
  // Calls the reward handler directly, without an ad, to show that the offer itself remembers it
  // has paid.
  Offer().RewardX2CoinSpin_VideoAds();  // a second video for the same prize
  EXPECT_EQ(coins(), 1400);
  // After doubling, the offer closes by itself within this time and takes the whole spin panel
  // with it.
  Run(1.6);
  EXPECT_FALSE(wheel.PanelX2CoinSpin->activeSelf());
  EXPECT_FALSE(ui().SpinPanel->activeSelf());
}

TEST_F(WheelTest, NoThanksClosesTheOfferAndThePanel) {
  FortuneWheelManager& wheel = OpenWheel(1);
  wheel.TurnWheel();
  Run(6.6);
  // The prize is random here, so the balance is noted first and has to be the same after the
  // refusal.
  const int32_t paid = coins();
  ASSERT_TRUE(Click(ui().SpinPanel, "PanelLucky/Claim_Btn"));
  Frames(1);
  ASSERT_TRUE(Click(ui().SpinPanel, "PanelX2CoinSpin/NoThanks_Btn"));
  EXPECT_FALSE(ui().SpinPanel->activeSelf());
  EXPECT_EQ(coins(), paid);
}

// At most three digits are kept and the rest is cut, not rounded: 999999 becomes 999K and 12345
// becomes 12.3K. Trailing zeros go too, so 1000 is 1K.
TEST_F(WheelTest, PrizesAreWrittenShort) {
  struct Case {
    long long num;
    const char* text;
  };
  const Case cases[] = {{0, "0"},
                        {100, "100"},
                        {999, "999"},
                        {1000, "1K"},
                        {1010, "1.01K"},
                        {1234, "1.23K"},
                        {12345, "12.3K"},
                        {999999, "999K"},
                        {1500000, "1.5M"},
                        {1000000000, "1B"},
                        {2560000000LL, "2.56B"},
                        {-5, "-5"}};
  for (const Case& c : cases) EXPECT_EQ(FortuneWheelManager::FormatNumber(c.num), c.text);
}

TEST_F(WheelTest, TheWheelShowsTwelveSectorsWithTheirPrizes) {
  OpenWheel(0);
  for (int k = 1; k <= 12; ++k) {
    std::string path = "PanelSpin/Circle/Sector" + std::to_string(k) + "/Prize_Txt";
    zd::GameObject* label = Find(ui().SpinPanel, path.c_str());
    ASSERT_TRUE(label) << path;
    // Label k belongs to the sector at 30 * k degrees, so the picture matches what a stop there
    // pays: k = 12 is 360 degrees, rests at 0 and reads 1K.
    const int32_t prize = FortuneWheelManager::PrizeForRestingAngle(
        FortuneWheelManager::RestingAngleForSector(30.0f * static_cast<float>(k)));
    EXPECT_EQ(label->GetComponent<zd::Text>()->text, FortuneWheelManager::FormatNumber(prize));
  }
}

}  // namespace
}  // namespace game
