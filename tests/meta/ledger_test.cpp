// The coin ledger of whole levels in the real game scene, with the result panels built by
// the panel builders: coins credited once and saved, prices raised once per result.
#include <gtest/gtest.h>

#include "content/meta_panels.h"
#include "content/meta_tuning.h"
#include "meta/bonus_lv_panel.h"
#include "meta/win_lose_control.h"
#include "platform/ui/ui_button.h"
#include "session/game_scene_fixture.h"

namespace game {
namespace {

class LedgerTest : public testing::GameSceneTest {
 protected:
  content::MetaTuning tuning;

  // The game scenes, with the panels added when the scene does not build them itself.
  void RegisterWithPanels() {
    Register();
    for (const char* name : {content::kGameScene, content::kBonusScene}) {
      const zd::SceneBuilder* real = engine->scenes.Lookup(name);
      ASSERT_TRUE(real);
      engine->scenes.Register(name, [real = *real, this](zd::Scene& scene) {
        real(scene);
        UIController* ui = scene.FindObjectOfType<UIController>(true);
        if (!ui || (ui->WinPanel && ui->WinPanel->GetComponent<WinLoseControl>())) return;
        content::BuildMetaPanels(scene, &ui->canvasGrp->transform, *ui, tuning);
      });
    }
  }
  void StartLevel(int32_t level, int32_t money) {
    gameSaveData::gameSaveStatus r;
    r.gameLevel = level;
    r.gameMoney = money;
    r.heroAreaList = {gameSaveData::StartingHero()};
    WriteRecord(r);
    RegisterWithPanels();
    Load();
  }
  // Ends the level and waits for the result panel's start.
  void EndLevel(bool win) {
    session().showLevelResult(win);
    Run(idleHeroGameManager::kResultDelay + 0.1);
  }
  bool Press(const zd::Handle<zd::GameObject>& panel, const char* path) {
    zd::Transform* t = panel ? panel->transform.Find(path) : nullptr;
    auto* b = t ? t->gameObject().GetComponent<zd::Button>() : nullptr;
    return b && b->Click();
  }
  int32_t NearPrice() const { return prefs().GetInt(PrefKeys::CurrentCoinBuyNear, 50); }
};

TEST_F(LedgerTest, AWonAndALostLevelCreditOnceSaveAndRaiseThePrices) {
  StartLevel(3, 0);
  EXPECT_EQ(NearPrice(), 100);  // the first start's price
  EndLevel(true);
  ASSERT_TRUE(ui().WinPanel && ui().WinPanel->activeSelf());
  EXPECT_EQ(record().gameMoney, 140);
  EXPECT_EQ(record().gameLevel, 4);
  Run(1);
  EXPECT_EQ(record().gameMoney, 140);

  ASSERT_TRUE(Press(ui().WinPanel, "box/Replay_Btn"));
  EXPECT_EQ(NearPrice(), 140);
  engine->Frame(kFrame);  // the scene reloads from the save file
  engine->Frame(kFrame);  // and starts
  ASSERT_TRUE(idleHeroGameManager::Instance && session().record());
  EXPECT_EQ(record().gameMoney, 140);
  EXPECT_EQ(record().gameLevel, 4);
  EXPECT_FALSE(ui().WinPanel->activeSelf());

  // Level 4 lost: c = 80; the price creeps up by 10.
  EndLevel(false);
  ASSERT_TRUE(ui().LosePanel->activeSelf());
  EXPECT_EQ(record().gameMoney, 220);
  ASSERT_TRUE(Press(ui().LosePanel, "box/Replay_Btn"));
  EXPECT_EQ(NearPrice(), 150);
  engine->Frame(kFrame);
  engine->Frame(kFrame);
  ASSERT_TRUE(idleHeroGameManager::Instance && session().record());
  EXPECT_EQ(record().gameMoney, 220);
  EXPECT_EQ(record().gameLevel, 4);
  ASSERT_TRUE(SavedRecord());
  EXPECT_EQ(SavedRecord()->gameMoney, 220);
}

TEST_F(LedgerTest, SkippingTheBonusOfferCreditsTheWonLevelOnce) {
  StartLevel(4, 10);
  EndLevel(true);
  ASSERT_TRUE(ui().BonusLevelPanel->activeSelf());
  EXPECT_EQ(record().gameMoney, 10);  // nothing yet: the win panel credits
  engine->Frame(kFrame);
  ASSERT_TRUE(Press(ui().BonusLevelPanel, "box/Skip_Btn"));
  engine->Frame(kFrame);
  ASSERT_TRUE(ui().WinPanel->activeSelf());
  EXPECT_EQ(record().gameMoney, 10 + 160);
  EXPECT_EQ(record().gameLevel, 5);
  Run(0.5);
  EXPECT_EQ(record().gameMoney, 10 + 160);
}

}  // namespace
}  // namespace game
