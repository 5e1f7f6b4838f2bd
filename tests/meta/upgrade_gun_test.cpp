// The gun shop: upgrades for coins and videos, the values shown, buying and choosing guns.
#include "meta/upgrade_gun.h"

#include <gtest/gtest.h>

#include "meta/meta_fixture.h"
#include "platform/ui/ui_image.h"

namespace game {
namespace {

// Plays the gun shop against a real scene: it opens the panel with a chosen balance, presses
// buttons or calls the handlers, and compares coins, stored levels and prices, shown texts and the
// gun objects. Levels are stored per gun, and the shop's currentLv fields mirror those of the
// selected gun. Coin purchases act at once, while video purchases arrive with a later frame
// through the ad controller. The stored values outlive a Load, so tests that loop over cases set
// them again each time.
class GunShopTest : public testing::MetaTest {
 protected:
  // Money, the flag for gun 0 and any levels a test stores must be in place before Load and Open,
  // since the shop reads them when it starts.
  UpgradeGun& OpenShop(int32_t money) {
    startRecord.gameMoney = money;
    prefs().SetFlag(PrefKeys::UnlockGun, 0, true);  // the display does this at its start
    Load();
    Open(ui().UpgradePanel);
    return *ui().UpgradePanel->GetComponent<UpgradeGun>();
  }
  std::string Shown(const std::vector<zd::Handle<zd::Text>>& list, int k) const {
    return list[static_cast<size_t>(k)]->text;
  }
  // The EnemyGun sits on the child "model" of the gun object, so it is looked up through the
  // children.
  EnemyGun& Gun(int g) const {
    return *ui().listObjectGun[static_cast<size_t>(g)]->GetComponentInChildren<EnemyGun>(true);
  }
  bool ShownSelf(const zd::Handle<zd::GameObject>& g) const { return g && g->activeSelf(); }
};

// The cases fit a next price that is the larger of the old price plus 50 and half the remaining
// balance: 200 left gives 350, 1700 left gives 850.
TEST_F(GunShopTest, ACoinUpgradePaysRaisesTheLevelAndSetsTheNextPriceFromTheBalance) {
  struct Case {
    int32_t money;
    int32_t balance;
    int32_t nextPrice;
  };
  const Case cases[] = {{1000, 700, 350}, {500, 200, 350}, {300, 0, 350}, {2000, 1700, 850}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    // The round before left level 2 and a raised price in the store, so both are put back before
    // the shop opens.
    prefs().SetInt(PrefKeys::CurrentCoinBuyBullet, 300);
    prefs().SetInt(PrefKeys::LevelBullet, 0, 1);
    UpgradeGun& shop = OpenShop(c.money);
    // A nearly empty magazine makes the refill visible; the upgrade must lift it to the new
    // maximum of 11, not just by one.
    Gun(0).currentNumberBullet = 2;
    ASSERT_TRUE(Click(ui().UpgradePanel, "box/UpgradeBullet/BuyBullet_Btn"));
    EXPECT_EQ(coins(), c.balance);
    EXPECT_EQ(shop.currentLvBullet, 2);
    EXPECT_EQ(prefs().GetInt(PrefKeys::LevelBullet, 0), 2);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CurrentCoinBuyBullet), c.nextPrice);
    EXPECT_EQ(Shown(shop.listCoin_Txt, UpgradeGun::kBullet), std::to_string(c.nextPrice));
    EXPECT_EQ(Shown(shop.listLevel_Txt, UpgradeGun::kBullet), "Level 2");
    EXPECT_EQ(Shown(shop.listDes_Txt, UpgradeGun::kBullet), "11");
    // The gun took the new magazine at once and was refilled.
    EXPECT_EQ(Gun(0).MAX_BULLET, 11);
    EXPECT_EQ(Gun(0).currentNumberBullet, 11);
  }
}

TEST_F(GunShopTest, ShortCoinsShowTheAlertAndChangeNothing) {
  UpgradeGun& shop = OpenShop(299);
  // The frame hides the coin button of a kind too dear; a press that still comes (the same
  // frame the coins fell) shows the alert.
  EXPECT_FALSE(Click(ui().UpgradePanel, "box/UpgradeReload/BuyReload_Btn"));
  // Calls the handler directly, as the hidden button takes no click. The price is 300, so 299 is
  // one coin short.
  shop.PressBuyReload();
  EXPECT_EQ(AlertText(), "You don't have enough coins");
  EXPECT_EQ(coins(), 299);
  EXPECT_EQ(shop.currentLvReload, 1);
  EXPECT_EQ(prefs().GetInt(PrefKeys::LevelReload, 0), 1);
  Frames(1);
  // In these lists entry 0 is the coin button and entry 1 the video button; one of them is shown,
  // depending on the balance.
  EXPECT_FALSE(ShownSelf(shop.listReload_Btn[0]));
  EXPECT_TRUE(ShownSelf(shop.listReload_Btn[1]));
}

TEST_F(GunShopTest, TheButtonsFollowTheCoinsEveryFrame) {
  UpgradeGun& shop = OpenShop(400);
  prefs().SetInt(PrefKeys::CurrentCoinBuyDamage, 500);
  // The shop holds its own copy of the prices, so a price changed in the store counts only after
  // GetPrices. With 400 coins, 300 for bullets is affordable and 500 for damage is not.
  shop.GetPrices();
  Frames(1);
  EXPECT_TRUE(ShownSelf(shop.listBullet_Btn[0]));
  EXPECT_FALSE(ShownSelf(shop.listBullet_Btn[1]));
  EXPECT_FALSE(ShownSelf(shop.listDamage_Btn[0]));
  EXPECT_TRUE(ShownSelf(shop.listDamage_Btn[1]));
  // Guns: 1 (1000) too dear, 0 owned: neither of its buttons.
  EXPECT_FALSE(ShownSelf(shop.listBuyGun[0]));
  EXPECT_FALSE(ShownSelf(shop.listVideoAdsGun[0]));
  EXPECT_FALSE(ShownSelf(shop.listBuyGun[1]));
  EXPECT_TRUE(ShownSelf(shop.listVideoAdsGun[1]));
  // Exactly the price is enough: at 1000 coins gun 1 switches from its video button to its buy
  // button.
  record().gameMoney = 1000;
  Frames(1);
  EXPECT_TRUE(ShownSelf(shop.listBuyGun[1]));
  EXPECT_EQ(shop.listPriceGun_Txt[1]->text, "1000");
  EXPECT_FALSE(ShownSelf(shop.listVideoAdsGun[1]));
}

// The magazine is 9 plus the level, the reload time starts at 2 s and drops 0.05 s a level, and
// the damage starts at 12 and grows by 1.4 a level, shown rounded. Level 3 gives 12, 1.9 s and 12
// * 1.96 = 23.52, shown as 24. The text 0.9499999 comes from float arithmetic, so reordering the
// calculation can change it.
TEST_F(GunShopTest, TheShownValuesFollowTheLevels) {
  struct Case {
    int32_t level;
    const char* bullet;
    const char* reload;
    const char* damage;
  };
  const Case cases[] = {
      {1, "10", "2 s", "12"},         {2, "11", "1.95 s", "17"},
      {3, "12", "1.9 s", "24"},       {10, "19", "1.55 s", "248"},
      {21, "30", "1 s", "10040"},     {22, "31", "0.9499999 s", "14056"},
      {30, "39", "0.55 s", "207441"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    prefs().SetInt(PrefKeys::LevelBullet, 0, c.level);
    prefs().SetInt(PrefKeys::LevelReload, 0, c.level);
    prefs().SetInt(PrefKeys::LevelDamage, 0, c.level);
    UpgradeGun& shop = OpenShop(0);
    EXPECT_EQ(Shown(shop.listDes_Txt, UpgradeGun::kBullet), c.bullet);
    EXPECT_EQ(Shown(shop.listDes_Txt, UpgradeGun::kReload), c.reload);
    EXPECT_EQ(Shown(shop.listDes_Txt, UpgradeGun::kDamage), c.damage);
  }
}

// Level 30 is the top. The button still takes the press, but neither coins nor a video may move
// the level, and no coins are taken.
TEST_F(GunShopTest, AtTheTopLevelNothingMoreIsSoldOrGranted) {
  prefs().SetInt(PrefKeys::LevelDamage, 0, 30);
  UpgradeGun& shop = OpenShop(5000);
  EXPECT_EQ(Shown(shop.listCoin_Txt, UpgradeGun::kDamage), "MAX LV");
  EXPECT_EQ(Shown(shop.listCoin_Txt, UpgradeGun::kBullet), "300");
  ASSERT_TRUE(Click(ui().UpgradePanel, "box/UpgradeDamage/BuyDamage_Btn"));
  EXPECT_EQ(coins(), 5000);
  shop.RewardBuyDamage_VideoAds();
  EXPECT_EQ(prefs().GetInt(PrefKeys::LevelDamage, 0), 30);
  EXPECT_EQ(shop.currentLvDamage, 30);
}

// A video raises the level from 4 to 5 and leaves coins and all three prices alone. Only a
// magazine or reload upgrade refills the gun; after a damage upgrade the single bullet is still
// single.
TEST_F(GunShopTest, AVideoUpgradeRaisesTheLevelOnlyAndReloadsTheGunForMagazineAndReload) {
  struct Case {
    const char* button;
    TYPEREWARDVIDEO purpose;
    const IndexedIntPref* key;
    bool refills;
  };
  const Case cases[] = {
      {"box/UpgradeBullet/BuyBulletVideo_Btn", TYPEREWARDVIDEO::BUY_BULLET, &PrefKeys::LevelBullet,
       true},
      {"box/UpgradeReload/BuyReloadVideo_Btn", TYPEREWARDVIDEO::BUY_RELOAD, &PrefKeys::LevelReload,
       true},
      {"box/UpgradeDamage/BuyDamageVideo_Btn", TYPEREWARDVIDEO::BUY_DAMAGE, &PrefKeys::LevelDamage,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    prefs().SetInt(*c.key, 0, 4);
    UpgradeGun& shop = OpenShop(10);  // too few coins: the video buttons are shown
    Frames(1);
    Gun(0).currentNumberBullet = 1;
    ASSERT_TRUE(Click(ui().UpgradePanel, c.button));
    EXPECT_EQ(AdsController::instance->currentTYPEREWARDVIDEO, c.purpose);
    Frames(1);  // the reward
    EXPECT_EQ(prefs().GetInt(*c.key, 0), 5);
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CurrentCoinBuyBullet), 300);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CurrentCoinBuyReload), 300);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CurrentCoinBuyDamage), 300);
    EXPECT_EQ(Gun(0).currentNumberBullet, c.refills ? Gun(0).MAX_BULLET : 1);
    // The two other kinds stay at level 1, so a sum of 7 shows that only the requested kind was
    // raised.
    EXPECT_EQ(shop.currentLvBullet + shop.currentLvReload + shop.currentLvDamage, 1 + 1 + 5);
    // Put back to 1, or the next case would find this kind at level 5 and its sum would be wrong.
    prefs().SetInt(*c.key, 0, 1);
  }
}

TEST_F(GunShopTest, AVideoReportedTwiceUpgradesOnce) {
  // The ad service reports the reward twice for one showing; if both counted, the level would
  // reach 3.
  ads->rewardsPerShow = 2;
  UpgradeGun& shop = OpenShop(0);
  Frames(1);
  ASSERT_TRUE(Click(ui().UpgradePanel, "box/UpgradeBullet/BuyBulletVideo_Btn"));
  Frames(2);
  EXPECT_EQ(shop.currentLvBullet, 2);
  EXPECT_EQ(prefs().GetInt(PrefKeys::LevelBullet, 0), 2);
}

TEST_F(GunShopTest, BuyingAGunPaysItsPriceOnceAndSelectsIt) {
  UpgradeGun& shop = OpenShop(1600);
  EXPECT_TRUE(ui().listObjectGun[0]->activeSelf());
  // Gun 2 costs 1500, which leaves 100 of the 1600. Buying also selects the gun, and of the eight
  // gun objects only the selected one is active.
  shop.PressBuyGunByIndex(2);
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(prefs().GetInt(PrefKeys::indexGunSelected), 2);
  EXPECT_TRUE(prefs().GetFlag(PrefKeys::UnlockGun, 2));
  for (int g = 0; g < 8; ++g)
    EXPECT_EQ(ui().listObjectGun[static_cast<size_t>(g)]->activeSelf(), g == 2);
  EXPECT_FALSE(ShownSelf(shop.listBuyGun[2]));
  EXPECT_FALSE(ShownSelf(shop.listVideoAdsGun[2]));
  // Entry 1 is the frame colour of the selected gun, entry 0 that of the others.
  EXPECT_EQ(shop.listImageFrameGun[2]->color, shop.listImgStatusSelect[1].color);
  EXPECT_EQ(shop.listImageFrameGun[0]->color, shop.listImgStatusSelect[0].color);
  // An owned gun is never paid for again: buying it chooses it.
  record().gameMoney = 5000;
  shop.PressBuyGunByIndex(2);
  EXPECT_EQ(coins(), 5000);
  shop.PressBuyGunByIndex(0);  // gun 0 costs nothing and is owned
  EXPECT_EQ(coins(), 5000);
  EXPECT_EQ(prefs().GetInt(PrefKeys::indexGunSelected), 0);
}

// 999 is one coin short of gun 1, and 8 and -1 lie just outside the eight guns. Unlike an upgrade,
// a gun that is too dear raises no alert.
TEST_F(GunShopTest, ShortCoinsOrAnUnknownGunBuyNothingSilently) {
  UpgradeGun& shop = OpenShop(999);
  shop.PressBuyGunByIndex(1);
  shop.PressBuyGunByIndex(8);
  shop.PressBuyGunByIndex(-1);
  EXPECT_EQ(coins(), 999);
  EXPECT_FALSE(prefs().GetFlag(PrefKeys::UnlockGun, 1));
  EXPECT_EQ(AlertText(), "");
}

// Each gun has its own levels: gun 3 brings its stored bullet level 7, hence a magazine of 16,
// while its reload level was never stored and counts as 1.
TEST_F(GunShopTest, ChoosingShowsThatGunsLevelsAndLockedGunsCannotBeChosen) {
  prefs().SetFlag(PrefKeys::UnlockGun, 3, true);
  prefs().SetInt(PrefKeys::LevelBullet, 3, 7);
  prefs().SetInt(PrefKeys::LevelBullet, 0, 2);
  UpgradeGun& shop = OpenShop(0);
  EXPECT_EQ(shop.currentLvBullet, 2);
  shop.PressChooseGunByIndex(4);  // locked
  EXPECT_EQ(prefs().GetInt(PrefKeys::indexGunSelected), 0);
  ASSERT_TRUE(Click(ui().UpgradePanel, "box/Guns/Gun3"));
  EXPECT_EQ(prefs().GetInt(PrefKeys::indexGunSelected), 3);
  EXPECT_EQ(shop.currentLvBullet, 7);
  EXPECT_EQ(shop.currentLvReload, 1);
  EXPECT_TRUE(ui().listObjectGun[3]->activeSelf());
  EXPECT_EQ(Gun(3).MAX_BULLET, 16);
}

TEST_F(GunShopTest, AVideoUnlocksTheGunItWasAskedFor) {
  UpgradeGun& shop = OpenShop(0);
  Frames(1);
  ASSERT_TRUE(Click(ui().UpgradePanel, "box/Guns/Gun5/VideoAdsGun_Btn"));
  // The reward does not say which gun it is for, so the index is kept here between the press and
  // the reward in the next frame.
  EXPECT_EQ(shop.INDEX_GUN_ADS, 5);
  Frames(1);
  EXPECT_TRUE(prefs().GetFlag(PrefKeys::UnlockGun, 5));
  EXPECT_EQ(prefs().GetInt(PrefKeys::indexGunSelected), 5);
  EXPECT_TRUE(ui().listObjectGun[5]->activeSelf());
  EXPECT_EQ(coins(), 0);
  // A stale index grants nothing.
  shop.INDEX_GUN_ADS = 12;
  shop.RewardUnlockGun_VideoAds();
  EXPECT_EQ(prefs().GetInt(PrefKeys::indexGunSelected), 5);
}

}  // namespace
}  // namespace game
