// The result panels: the coins credited at the start, the multiplier under the pointer,
// the two ways on (each raising the prices once), and the gun offer.
#include "meta/win_lose_control.h"

#include <gtest/gtest.h>

#include "meta/kim_spin_control.h"
#include "meta/meta_fixture.h"
#include "meta/unlock_gun_control.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/ui/ui_image.h"
#include "services/analytics_control.h"
#include "services/fake_analytics_service.h"

namespace game {
namespace {

// Each test seeds startRecord, the prices and isBonusLevel first and only then calls OpenResult,
// because the panel credits its coins as it starts; a value set later would miss that credit. The
// fixture object is new for every test, so recorded events do not carry over between tests, though
// they do carry over between the rows of one table.
class ResultPanelTest : public testing::MetaTest {
 protected:
  std::shared_ptr<testing::FakeAnalyticsService> analytics =
      std::make_shared<testing::FakeAnalyticsService>();

  void SetUp() override {
    MetaTest::SetUp();
    zd::Services::Get().SetAnalytics(analytics);
    ConstanceGame::IS_COMPLETE_ANALYTICS = true;
  }
  // Loads the scene at `level` and opens the win or lose panel.
  WinLoseControl& OpenResult(int32_t level, bool win) {
    // The level has to be in startRecord before Load, which builds the scene from it. Take the
    // returned reference afresh after every call, since the next call loads the scene again.
    startRecord.gameLevel = level;
    Load();
    zd::Handle<zd::GameObject> panel = win ? ui().WinPanel : ui().LosePanel;
    Open(panel);
    return *panel->GetComponent<WinLoseControl>();
  }
  KimSpinControl& Pointer(WinLoseControl& c) const { return *c.kimSpinControl; }
  // Lets the pointer turn until it is over a segment of multiplier m, then stops it.
  void StopOn(WinLoseControl& c, int32_t m) {
    // Steps a single frame at a time so that no segment is jumped over. At ten degrees a frame a
    // turn takes 36 frames, so 400 frames give more than eleven turns. If m never comes up, the
    // ASSERT only leaves this helper: the pointer keeps turning and the calling test goes on.
    for (int i = 0; i < 400 && Pointer(c).valueNhanCoin != m; ++i) Frames(1);
    ASSERT_EQ(Pointer(c).valueNhanCoin, m);
    c.PointDown_StopRotate();
  }
  void SetPrices(int32_t near, int32_t far, int32_t phep, int32_t area) {
    prefs().SetInt(PrefKeys::CurrentCoinBuyNear, near);
    prefs().SetInt(PrefKeys::CurrentCoinBuyFar, far);
    prefs().SetInt(PrefKeys::CurrentCoinBuyPhep, phep);
    prefs().SetInt(PrefKeys::CurrentCoinBuyArea, area);
  }
  // Same order as the parameters of SetPrices, so the vectors compare by position. The fallback of
  // 50 is what a key that was never written yields here.
  std::vector<int32_t> Prices() const {
    return {prefs().GetInt(PrefKeys::CurrentCoinBuyNear, 50),
            prefs().GetInt(PrefKeys::CurrentCoinBuyFar, 50),
            prefs().GetInt(PrefKeys::CurrentCoinBuyPhep, 50),
            prefs().GetInt(PrefKeys::CurrentCoinBuyArea, 50)};
  }
  std::string Earned(const WinLoseControl& c) const { return c.CoinEarned_Txt->text; }
};

TEST_F(ResultPanelTest, ThePanelCreditsTheLevelsCoinsOnceWhenItStarts) {
  struct Case {
    int32_t level;
    bool win;
    bool bonus;
    int64_t coinGet;
    int32_t levelAfter;
    const char* event;
  };
  // The rows fit 80 + 20 x level for a win and 40 + 10 x level for a loss: level 5 won gives 180,
  // level 7 lost gives 110. With the bonus, the win at level 8 doubles 240 to 480, while the loss
  // there triples 120 to 360. A win advances the level before the event is named, hence
  // level_win_6 for level 5; a loss keeps the level.
  const Case cases[] = {
      {1, true, false, 100, 2, "level_win_2"},   {1, false, false, 50, 1, "level_lose_1"},
      {5, true, false, 180, 6, "level_win_6"},   {7, false, false, 110, 7, "level_lose_7"},
      {9, true, false, 260, 10, "level_win_10"}, {9, false, false, 130, 9, "level_lose_9"},
      {8, true, true, 480, 9, "level_win_9"},    {8, false, true, 360, 8, "level_lose_8"},
      {5, true, true, 360, 6, "level_win_6"},
  };
  for (const Case& c : cases) {
    // Level 5 won shows as 51 and level 7 lost as 70. The bonus flag is not part of the number, so
    // both won rows of level 5 show 51.
    SCOPED_TRACE(c.level * 10 + c.win);
    // The same fake serves all rows, and the check below wants exactly one event, so the previous
    // row's event has to go first.
    analytics->events.clear();
    isBonusLevel = c.bonus;
    startRecord.gameMoney = 150;
    WinLoseControl& panel = OpenResult(c.level, c.win);
    EXPECT_EQ(panel.coinGet, c.coinGet);
    EXPECT_EQ(coins(), 150 + c.coinGet);
    EXPECT_EQ(record().gameLevel, c.levelAfter);
    EXPECT_EQ(Earned(panel), "+" + std::to_string(c.coinGet));
    EXPECT_EQ(analytics->events, std::vector<std::string>{c.event});
    EXPECT_FALSE(ui().Auto_Btn->activeSelf());
    Frames(5);  // later frames credit nothing more
    EXPECT_EQ(coins(), 150 + c.coinGet);
  }
}

TEST_F(ResultPanelTest, TheMultiplierPaysTheSegmentUnderThePointer) {
  // A price below V becomes V, otherwise it goes up by 10. With M = 3, V is 270: a stored 250
  // becomes 270, but a stored 300 becomes 310. With M = 5, V is 450 and lifts 100 straight to 450.
  struct Case {
    int32_t multiplier;
    int32_t storedNear;
    int32_t raisedNear;
  };
  // Won level 5: coinGet 180. V = M x 180 / 2.
  const Case cases[] = {{2, 150, 180}, {3, 250, 270}, {3, 300, 310}, {5, 100, 450}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    startRecord.gameMoney = 0;
    SetPrices(c.storedNear, c.storedNear, c.storedNear, c.storedNear);
    WinLoseControl& panel = OpenResult(5, true);
    StopOn(panel, c.multiplier);
    // The label shows the full multiplied amount as soon as the pointer stops, before the button
    // is pressed and anything beyond the first 180 is paid.
    EXPECT_EQ(panel.ValueMulCoin_Txt->text, std::to_string(c.multiplier * 180));
    ASSERT_TRUE(Click(ui().WinPanel, "box/ClampMul_Btn"));
    Frames(1);  // the reward
    // The total includes the 180 credited at the start, so the reward adds only the difference:
    // for x3 the coins go from 180 to 540, which is 360 more.
    EXPECT_EQ(coins(), c.multiplier * 180);
    EXPECT_EQ(Earned(panel), "+" + std::to_string(c.multiplier * 180));
    EXPECT_TRUE(panel.animatorZoom->GetBool("isZoom"));
    EXPECT_EQ(Prices(), std::vector<int32_t>(4, c.raisedNear));
    // Compared as a difference, so builds from loading and from earlier rows do not matter. The
    // restart must still be pending after 1.4 seconds and have happened once by 1.6.
    const int builds = sceneBuilds;
    Run(1.4);
    EXPECT_EQ(sceneBuilds, builds);
    Run(0.2);
    EXPECT_EQ(sceneBuilds, builds + 1);  // restarted, and saved before
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->gameMoney, c.multiplier * 180);
    EXPECT_EQ(SavedRecord()->gameLevel, 6);
  }
}

// With no segment met yet the multiplier is 0, and the reward must treat that as x1 instead of
// multiplying the credited coins away. The prices then follow the continue rule with the full 180;
// the halved multiplier rule would give 90 and turn 100 into 110, so the expected 180 tells the
// two apart.
TEST_F(ResultPanelTest, AMultiplierRewardBeforeAnySegmentKeepsTheCoinsAndCountsAsAContinue) {
  startRecord.gameMoney = 40;
  SetPrices(100, 200, 150, 90);
  startRecord.gameLevel = 5;
  Load();
  // The panel is switched on directly, not through OpenResult, so the pointer can be stopped
  // before this test runs a frame.
  ui().WinPanel->SetActive(true);
  auto* panel = ui().WinPanel->GetComponent<WinLoseControl>();
  panel->PointDown_StopRotate();  // before the first physics step
  Frames(3);
  EXPECT_EQ(panel->kimSpinControl->valueNhanCoin, 0);
  EXPECT_EQ(coins(), 40 + 180);
  EXPECT_EQ(panel->ValueMulCoin_Txt->text, "180");  // x1, not x0
  ASSERT_TRUE(Click(ui().WinPanel, "box/ClampMul_Btn"));
  Frames(1);
  EXPECT_EQ(coins(), 40 + 180);  // nothing taken back
  EXPECT_EQ(panel->CoinEarned_Txt->text, "+180");
  // Raised as by a continue with 180: 100 -> 180, 200 -> 210, 150 -> 180, 90 -> 180.
  EXPECT_EQ(Prices(), (std::vector<int32_t>{180, 210, 180, 180}));
}

TEST_F(ResultPanelTest, ContinueRaisesThePricesWithTheCreditedCoins) {
  struct Case {
    int32_t level;
    bool win;
    std::vector<int32_t> before, after;
  };
  // Here the whole coinGet counts, not half of a multiple. Level 5 won gives 180, and the price
  // that is already 180 becomes 190 because only a strictly higher amount replaces it. Level 4
  // lost gives 80, below 140, so each price moves up by 10.
  const Case cases[] = {
      {5, true, {100, 200, 180, 50}, {180, 210, 190, 180}},
      {3, true, {100, 100, 100, 100}, {140, 140, 140, 140}},
      {4, false, {140, 140, 140, 140}, {150, 150, 150, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetPrices(c.before[0], c.before[1], c.before[2], c.before[3]);
    OpenResult(c.level, c.win);
    const int builds = sceneBuilds;
    ASSERT_TRUE(Click(c.win ? ui().WinPanel : ui().LosePanel, "box/Replay_Btn"));
    // The prices change within the click itself, while the restart follows in the next frame,
    // without the delay that the multiplier has.
    EXPECT_EQ(Prices(), c.after);
    Frames(1);
    EXPECT_EQ(sceneBuilds, builds + 1);
  }
}

TEST_F(ResultPanelTest, PricesNeverWrittenReadFifty) {
  // A first start writes 100; a store without the keys reads 50 at the result.
  OpenResult(1, false);  // coinGet 50: 50 is not above 50, so 60
  ASSERT_TRUE(Click(ui().LosePanel, "box/Replay_Btn"));
  // A fallback of 100, the default these keys have elsewhere, would end at 110, so 60 proves that
  // the panel reads with its own default.
  EXPECT_EQ(Prices(), std::vector<int32_t>(4, 60));
}

TEST_F(ResultPanelTest, OnlyTheFirstWayOnCounts) {
  // Reward twice (two videos within the restart delay), then a continue: one grant, one
  // raise.
  startRecord.gameMoney = 0;
  SetPrices(100, 100, 100, 100);
  WinLoseControl& panel = OpenResult(2, true);  // coinGet 120
  // Level 2 pays 120, so x3 makes 360 in all and raises the prices with 3 x 120 / 2 = 180. A
  // second grant or raise would move either number.
  StopOn(panel, 3);
  ASSERT_TRUE(Click(ui().WinPanel, "box/ClampMul_Btn"));
  Frames(1);
  EXPECT_EQ(coins(), 360);
  EXPECT_EQ(Prices(), std::vector<int32_t>(4, 180));
  ASSERT_TRUE(Click(ui().WinPanel, "box/ClampMul_Btn"));
  Frames(1);
  // Calls the reward handler directly, so the guard has to hold in the handler too and not just in
  // the button.
  panel.RewardClampMul_VideoAds();
  const int builds = sceneBuilds;
  ASSERT_TRUE(Click(ui().WinPanel, "box/Replay_Btn"));
  Frames(1);
  EXPECT_EQ(coins(), 360);
  EXPECT_EQ(Prices(), std::vector<int32_t>(4, 180));
  EXPECT_EQ(sceneBuilds, builds);  // still the multiplier's restart, not a second one
  // Lets the first restart's delay run out; the count may grow by one only.
  Run(1.5);
  EXPECT_EQ(sceneBuilds, builds + 1);
}

TEST_F(ResultPanelTest, AMultiplierVideoThatFailsGrantsNothingAndThePanelStays) {
  ads->mode = zd::FakeAdService::Mode::DisplayFails;
  startRecord.gameMoney = 0;
  WinLoseControl& panel = OpenResult(2, true);
  StopOn(panel, 2);
  ASSERT_TRUE(Click(ui().WinPanel, "box/ClampMul_Btn"));
  Frames(2);
  // Just the credit from the panel's start: 80 + 20 x 2. The failed video must also leave the
  // panel free to take the other way on, which the Replay click below proves.
  EXPECT_EQ(coins(), 120);
  EXPECT_FALSE(panel.leaving());
  EXPECT_EQ(panel.kimSpinControl->valueNhanCoin, 2);  // stopped with its value
  ASSERT_TRUE(Click(ui().WinPanel, "box/Replay_Btn"));
  EXPECT_TRUE(panel.leaving());
}

TEST_F(ResultPanelTest, ThePointerTurnsTenDegreesAFrameUntilStopped) {
  WinLoseControl& panel = OpenResult(2, true);
  KimSpinControl& kim = Pointer(panel);
  float before = kim.transform().localEulerAngles().z;
  Frames(1);
  float after = kim.transform().localEulerAngles().z;
  // The angle wraps at 360, so a step from 5 to 355 would give a difference of 350; remainder
  // folds that back to -10.
  EXPECT_NEAR(std::remainder(after - before, 360.0f), -10.0f, 1e-3f);
  panel.PointDown_StopRotate();
  const int32_t value = kim.valueNhanCoin;
  before = kim.transform().localEulerAngles().z;
  Frames(30);
  EXPECT_FLOAT_EQ(kim.transform().localEulerAngles().z, before);
  EXPECT_EQ(kim.valueNhanCoin, value);
}

TEST_F(ResultPanelTest, TheRingShowsEverySegmentAndThePointerMeetsThemAll) {
  WinLoseControl& panel = OpenResult(2, true);
  std::vector<int32_t> seen;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    int32_t v = Pointer(panel).valueNhanCoin;
    if (v == 0) continue;  // before the first physics step
    // Consecutive frames over one segment collapse into one entry. This relies on neighbouring
    // segments having different multipliers, the last and the first included; equal neighbours
    // would merge and the comparison would fail.
    if (seen.empty() || seen.back() != v) seen.push_back(v);
  }
  // One full turn (36 frames) passes the segments clockwise from the top.
  std::vector<int32_t> expected = tuning.multiplierSegments;
  expected.push_back(tuning.multiplierSegments[0]);
  // Has to stop the test when too few segments were seen, since the range built next would
  // otherwise run past the end of seen. Extra entries are fine, as only the beginning is compared.
  ASSERT_GE(seen.size(), expected.size());
  EXPECT_EQ(std::vector<int32_t>(seen.begin(), seen.begin() + static_cast<long>(expected.size())),
            expected);
  for (size_t i = 0; i < tuning.multiplierSegments.size(); ++i) {
    std::string path = "box/MultiplierRing/Piece Holder " + std::to_string(i) + "/label";
    zd::GameObject* label = Find(ui().WinPanel, path.c_str());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<zd::Text>()->text,
              "X" + std::to_string(tuning.multiplierSegments[i]));
  }
}

TEST_F(ResultPanelTest, SegmentLabelsAreReadAsXAndANumber) {
  struct Case {
    const char* label;
    std::optional<int32_t> value;
  };
  // Leading capital X's are skipped, even several or none, and what remains must be a whole number
  // with nothing around it. A bare X leaves nothing to read, and a small x is not skipped.
  const Case cases[] = {{"X3", 3},
                        {"X10", 10},
                        {"XX4", 4},
                        {"5", 5},
                        {"X", std::nullopt},
                        {"x3", std::nullopt},
                        {"X3a", std::nullopt},
                        {"", std::nullopt},
                        {"X 3", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(KimSpinControl::ParseMultiplier(c.label), c.value) << c.label;
}

TEST_F(ResultPanelTest, EveryFifthWonLevelUpTo35OffersAGun) {
  struct Case {
    int32_t level;
    bool win;
    bool offered;
    int32_t gun;
  };
  // The gun is the won level divided by 5, so level 35 gives gun 7, and gunNames needs an entry at
  // that index. The gun in rows without an offer is not checked.
  const Case cases[] = {{5, true, true, 1},   {10, true, true, 2}, {35, true, true, 7},
                        {40, true, false, 1}, {6, true, false, 1}, {5, false, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    OpenResult(c.level, c.win);
    Frames(1);  // the offer's own start
    EXPECT_EQ(ui().UnlockGunPanel->activeSelf(), c.offered);
    if (!c.offered) continue;
    auto* offer = ui().UnlockGunPanel->GetComponent<UnlockGunControl>();
    EXPECT_EQ(offer->indexGun, c.gun);  // the level advanced since, the gun stayed
    EXPECT_EQ(offer->Name_Txt->text, tuning.gunNames[static_cast<size_t>(c.gun)]);
  }
}

TEST_F(ResultPanelTest, TheGunOfferUnlocksItsGunForAVideoOrCloses) {
  OpenResult(10, true);
  Frames(1);
  // It comes second: the win panel's coins first, its buttons pressable meanwhile.
  const zd::GameObject* box = Find(ui().UnlockGunPanel, "box");
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_FALSE(ui().UnlockGunPanel->GetComponent<zd::Image>()->raycastTarget);
  Run(3);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(ui().UnlockGunPanel->GetComponent<zd::Image>()->color.a, 0.92f) << "opaque enough";
  ASSERT_TRUE(Click(ui().UnlockGunPanel, "box/UnlockGunWin_Btn"));
  Frames(1);
  // Level 10 offers gun 2. The finished video both unlocks and selects it, then closes the offer.
  EXPECT_EQ(prefs().GetInt(PrefKeys::indexGunSelected), 2);
  EXPECT_TRUE(prefs().GetFlag(PrefKeys::UnlockGun, 2));
  EXPECT_FALSE(ui().UnlockGunPanel->activeSelf());

  OpenResult(15, true);
  Run(3);
  ASSERT_TRUE(Click(ui().UnlockGunPanel, "box/NoThanks_Btn"));
  EXPECT_FALSE(ui().UnlockGunPanel->activeSelf());
  // Level 15 offers gun 3, and declining closes the panel without setting that gun's flag.
  EXPECT_FALSE(prefs().GetFlag(PrefKeys::UnlockGun, 3));
}

}  // namespace
}  // namespace game
