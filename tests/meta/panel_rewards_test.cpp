// The panels connect their own rewarded-video handlers: when they start, and again when
// they ask for a video, so a reward reaches the panel even from an ad controller that
// came after the panel started.
#include <gtest/gtest.h>

#include <string>

#include "meta/meta_fixture.h"
#include "meta/upgrade_gun.h"
#include "services/ads_controller.h"

namespace game {
namespace {

class PanelRewardsTest : public testing::MetaTest {
 protected:
  // A fresh controller with only its own handlers, replacing the one of the scene.
  AdsController& ReplaceAds() {
    engine->Destroy(&AdsController::instance->gameObject());
    Frames(1);
    zd::GameObject* g = engine->scene.CreateObject("AdsController");
    g->SetActive(false);
    g->AddComponent<AdsController>()->rewardedAdUnitId = kUnit;
    g->SetActive(true);
    Frames(3);
    return *AdsController::instance;
  }
};

TEST_F(PanelRewardsTest, APanelConnectsItsPurposesWhenItStarts) {
  struct Case {
    const char* panel;
    zd::Handle<zd::GameObject> UIController::*object;
    std::vector<TYPEREWARDVIDEO> purposes;
  };
  const Case cases[] = {
      {"gun shop",
       &UIController::UpgradePanel,
       {TYPEREWARDVIDEO::BUY_BULLET, TYPEREWARDVIDEO::BUY_RELOAD, TYPEREWARDVIDEO::BUY_DAMAGE,
        TYPEREWARDVIDEO::UNLOCK_GUN}},
      {"area for sale", &UIController::BuyArea_Panel, {TYPEREWARDVIDEO::GET_AREA}},
      {"wheel", &UIController::SpinPanel, {TYPEREWARDVIDEO::SPIN}},
      {"gun won", &UIController::UnlockGunPanel, {TYPEREWARDVIDEO::UNLOCK_GUN_WIN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    Load();
    AdsController& ads = ReplaceAds();
    for (TYPEREWARDVIDEO p : c.purposes) EXPECT_FALSE(ads.HasRewardHandler(p));
    Open(ui().*c.object);
    for (TYPEREWARDVIDEO p : c.purposes)
      EXPECT_TRUE(ads.HasRewardHandler(p)) << TypeRewardVideoName(p);
  }
}

TEST_F(PanelRewardsTest, AVideoAskedForAfterTheControllerChangedStillPaysThePanel) {
  startRecord.gameMoney = 0;
  prefs().SetFlag(PrefKeys::UnlockGun, 0, true);
  Load();
  Open(ui().UpgradePanel);
  UpgradeGun& shop = *ui().UpgradePanel->GetComponent<UpgradeGun>();
  ReplaceAds();
  ASSERT_TRUE(Click(ui().UpgradePanel, "box/UpgradeBullet/BuyBulletVideo_Btn"));
  Frames(2);
  EXPECT_EQ(shop.currentLvBullet, 2);
}

}  // namespace
}  // namespace game
