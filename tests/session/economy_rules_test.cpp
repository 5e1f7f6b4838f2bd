/*
 * Pins the coin rules with worked numbers: rewards, prices, purchases and gifts. Most rules are
 * plain functions of their arguments and are checked by tables of cases; the EconomyPrefs tests
 * add a preference store to see which keys are read and written. A reward feeds the buy prices,
 * while an upgrade's price depends on the balance left after paying, so the charge has to come
 * before the raise. Sums that pass the int32 range must stop at its maximum.
 */
#include "session/economy_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "persistence/game_prefs.h"
#include "persistence/temp_data_folder.h"
#include "platform/pref_store.h"

namespace game {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(Economy, LevelCoinReward) {
  // Each level after the first adds 20 to the base: level 10 gives 100 + 9 * 20 = 280.
  const std::tuple<int32_t, int32_t, int32_t> cases[] = {
      {100, 1, 100}, {100, 3, 140}, {100, 10, 280}, {100, 20, 480}, {50, 1, 50}, {0, 2, 20},
  };
  for (auto [base, level, reward] : cases)
    EXPECT_EQ(EconomyRules::LevelCoinReward(base, level), reward) << base << "/" << level;
}

TEST(Economy, ResultPanelCredits) {
  struct Case {
    int32_t level;
    bool won, bonus;
    int64_t coins;
  };
  // A win pays the level's reward r, or 2r on a bonus level; a loss pays half of r, or one and a
  // half times r on a bonus level. At level 8, r is 240, so the bonus win gives 480 and the bonus
  // loss 360.
  const Case cases[] = {
      {1, true, false, 100},  {1, false, false, 50}, {5, true, true, 360},  {5, true, false, 180},
      {7, false, false, 110}, {8, true, true, 480},  {8, false, true, 360}, {2, false, false, 60},
  };
  for (const Case& c : cases) {
    int32_t r = EconomyRules::LevelCoinReward(100, c.level);
    EXPECT_EQ(c.won ? EconomyRules::WinCoins(r, c.bonus) : EconomyRules::LoseCoins(r, c.bonus),
              c.coins)
        << c.level << (c.won ? " won" : " lost") << (c.bonus ? " bonus" : "");
  }
}

TEST(Economy, Multiplier) {
  // The reward itself has been credited already, so the extra is only the other two parts: 120 *
  // (3 - 1) = 240.
  EXPECT_EQ(EconomyRules::MultiplierExtra(120, 3), 240);
  // The value that drives the prices is half of the multiplied reward: 120 * 3 / 2 = 180.
  EXPECT_EQ(EconomyRules::MultipliedPriceValue(120, 3), 180);
  EXPECT_EQ(EconomyRules::MultiplierExtra(180, 3), 360);  // 540 credited in all
  EXPECT_EQ(EconomyRules::MultipliedPriceValue(180, 3), 270);
  EXPECT_EQ(EconomyRules::MultipliedPriceValue(55, 3), 82);  // truncating
  // The pointer stopped before entering a segment: the video takes nothing back.
  EXPECT_EQ(EconomyRules::MultiplierExtra(180, 0), 0);
  // Multiplier 0 has to give the same as 1 here; a plain 180 * (0 - 1) would take 180 coins away.
  EXPECT_EQ(EconomyRules::MultiplierExtra(180, 1), 0);
  EXPECT_EQ(EconomyRules::MultipliedPriceValue(180, 0), 0);
}

TEST(Economy, PricesNeverFall) {
  struct Case {
    int32_t price;
    int64_t value;
    int32_t next;
  };
  // A value above the price becomes the new price; any other raises the price by 10. So 100 with
  // 140 goes to 140, and 140 with 80 goes to 150. The value is 64 bits wide and may itself exceed
  // the int32 range, as in the last row.
  const Case cases[] = {
      {100, 140, 140},
      {140, 80, 150},
      {250, 270, 270},
      {300, 270, 310},
      {100, 180, 180},
      {200, 180, 210},
      {100, 100, 110},      // equal is not greater
      {kMax - 5, 0, kMax},  // saturates rather than wrapping
      {10, int64_t{kMax} + 99, kMax},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EconomyRules::RaisedBuyPrice(c.price, c.value), c.next) << c.price << "/" << c.value;

  // Half of the second number becomes the price if it is above the old one; otherwise the price
  // rises by 50. Integer division decides the edge: 601 / 2 is 300, which is not above 300, while
  // 603 / 2 is 301.
  EXPECT_EQ(EconomyRules::RaisedUpgradePrice(300, 700), 350);
  EXPECT_EQ(EconomyRules::RaisedUpgradePrice(300, 200), 350);
  EXPECT_EQ(EconomyRules::RaisedUpgradePrice(300, 601), 350);  // 300 is not above 300
  EXPECT_EQ(EconomyRules::RaisedUpgradePrice(300, 603), 301);
}

class EconomyPrefs : public testing::TempDataFolder {};

TEST_F(EconomyPrefs, RaisesTheFourBuyPricesReadWithFifty) {
  zd::PrefStore store(folder);
  GamePrefs prefs(store);
  store.SetInt("CurrentCoinBuyNear", 100);
  store.SetInt("CurrentCoinBuyFar", 200);
  // Phep and Area are absent: read as 50 here.
  EconomyRules::RaiseBuyPrices(prefs, 140);  // continue after winning level 3
  // Near takes the 140 because it is above 100. Far stands at 200 already and only goes up by 10.
  EXPECT_EQ(store.GetInt("CurrentCoinBuyNear", 0), 140);
  EXPECT_EQ(store.GetInt("CurrentCoinBuyFar", 0), 210);
  EXPECT_EQ(store.GetInt("CurrentCoinBuyPhep", 0), 140);
  EXPECT_EQ(store.GetInt("CurrentCoinBuyArea", 0), 140);
  EconomyRules::RaiseBuyPrices(prefs, 80);  // continue after losing level 4
  // 80 is below all the prices by now, so they rise by 10 from the values the first call stored.
  EXPECT_EQ(store.GetInt("CurrentCoinBuyNear", 0), 150);
  EXPECT_EQ(store.GetInt("CurrentCoinBuyFar", 0), 220);
  // The fallback of -1 comes back, so this key was never written.
  EXPECT_EQ(store.GetInt("CurrentCoinBuyBullet", -1), -1);  // upgrade prices untouched
}

TEST_F(EconomyPrefs, FirstMagazineUpgrade) {
  struct Case {
    int32_t coins;
    int32_t balance, nextPrice;
  };
  for (const Case& c : {Case{1000, 700, 350}, Case{500, 200, 350}}) {
    zd::PrefStore store(folder);
    // Both cases share one folder, and the first leaves a raised price of 350 behind. Clearing the
    // store brings back the default of 300.
    store.DeleteAll();
    GamePrefs prefs(store);
    int32_t money = c.coins;
    int32_t price = prefs.GetInt(PrefKeys::CurrentCoinBuyBullet);
    ASSERT_EQ(EconomyRules::DecideUpgrade(money, price, 1), UpgradeOutcome::Buy);
    // The price is taken out of money itself, which the raise below then reads.
    ASSERT_TRUE(EconomyRules::TryCharge(money, price));
    EXPECT_EQ(money, c.balance);
    // Passes what is left after paying. 700 / 2 = 350 is above 300 and becomes the price; 200 / 2
    // = 100 is not, so 300 + 50 gives the same 350. With the 1000 from before the charge it would
    // be 500.
    EXPECT_EQ(EconomyRules::RaiseUpgradePrice(prefs, PrefKeys::CurrentCoinBuyBullet, money),
              c.nextPrice);
    EXPECT_EQ(store.GetInt("CurrentCoinBuyBullet", 0), c.nextPrice);
  }
}

TEST(Economy, BalanceChanges) {
  int32_t money = 100;
  EXPECT_TRUE(EconomyRules::TryCharge(money, 100));  // exactly the price
  EXPECT_EQ(money, 0);
  money = 99;
  EXPECT_FALSE(EconomyRules::TryCharge(money, 100));
  EXPECT_EQ(money, 99);
  // A negative price is refused, since subtracting it would add to the balance.
  EXPECT_FALSE(EconomyRules::TryCharge(money, -50));  // never a way to gain coins
  EXPECT_EQ(money, 99);

  EconomyRules::Credit(money, 360);
  EXPECT_EQ(money, 459);
  money = kMax - 10;
  EconomyRules::Credit(money, 540);
  EXPECT_EQ(money, kMax);  // no wrap to a negative balance
}

TEST(Economy, BuyHeroButtons) {
  struct Case {
    int32_t indexType, money, price;
    bool emptyArea;
    int32_t unlocked;
    TYPE_PLAYER kind;
    BuyHeroOutcome outcome;
    const char* alert;
  };
  // Index 0 is NEAR and 1 is FAR; the others tried, -1 included, are MAGE. A missing empty area is
  // decided before the coins: the last row has no money, yet gets the alert and not the video.
  // With all 15 areas unlocked the answer is that they are full, with fewer that a new one is
  // needed.
  const Case cases[] = {
      {0, 100, 100, true, 15, TYPE_PLAYER::NEAR, BuyHeroOutcome::BuyWithCoins, nullptr},
      {1, 99, 100, true, 15, TYPE_PLAYER::FAR, BuyHeroOutcome::OfferVideo, nullptr},
      {2, 500, 100, true, 3, TYPE_PLAYER::MAGE, BuyHeroOutcome::BuyWithCoins, nullptr},
      {5, 500, 100, true, 3, TYPE_PLAYER::MAGE, BuyHeroOutcome::BuyWithCoins, nullptr},
      {-1, 0, 100, true, 3, TYPE_PLAYER::MAGE, BuyHeroOutcome::OfferVideo, nullptr},
      {0, 500, 100, false, 15, TYPE_PLAYER::NEAR, BuyHeroOutcome::AreaFull, "The area is full"},
      {0, 500, 100, false, 3, TYPE_PLAYER::NEAR, BuyHeroOutcome::NeedNewArea,
       "You need to unlock the new area"},
      {1, 0, 100, false, 14, TYPE_PLAYER::FAR, BuyHeroOutcome::NeedNewArea,
       "You need to unlock the new area"},
  };
  for (const Case& c : cases) {
    BuyHeroChoice choice =
        EconomyRules::DecideBuyHero(c.indexType, c.money, c.price, c.emptyArea, c.unlocked, 15);
    EXPECT_EQ(choice.kind, c.kind) << c.indexType;
    EXPECT_EQ(choice.outcome, c.outcome) << c.indexType << "/" << c.money;
    // Null stands for no alert and is turned into empty text first, because a std::string must not
    // be built from a null pointer.
    EXPECT_EQ(std::string(choice.alert ? choice.alert : ""), std::string(c.alert ? c.alert : ""));
  }
  // Wrapping one side in std::string compares the characters and not the addresses of two
  // literals.
  EXPECT_EQ(EconomyRules::BuyPriceKey(TYPE_PLAYER::NEAR).key, std::string("CurrentCoinBuyNear"));
  EXPECT_EQ(EconomyRules::BuyPriceKey(TYPE_PLAYER::FAR).key, std::string("CurrentCoinBuyFar"));
  EXPECT_EQ(EconomyRules::BuyPriceKey(TYPE_PLAYER::MAGE).key, std::string("CurrentCoinBuyPhep"));
  EXPECT_TRUE(EconomyRules::BuyButtonShowsPrice(100, 100));
  EXPECT_FALSE(EconomyRules::BuyButtonShowsPrice(99, 100));
}

TEST(Economy, AreasUpgradesAndGifts) {
  // A balance equal to the price is enough, and area 15 can still be bought while 14 are unlocked.
  // At 15 no amount of coins helps.
  EXPECT_TRUE(EconomyRules::CanBuyArea(100, 100, 14, 15));
  EXPECT_FALSE(EconomyRules::CanBuyArea(99, 100, 3, 15));
  EXPECT_FALSE(EconomyRules::CanBuyArea(5000, 100, 15, 15));

  EXPECT_EQ(EconomyRules::DecideUpgrade(5000, 300, 29), UpgradeOutcome::Buy);
  EXPECT_EQ(EconomyRules::DecideUpgrade(5000, 300, 30), UpgradeOutcome::AtMaxLevel);
  // The level is looked at before the coins, so a player with nothing at level 30 is told about
  // the maximum.
  EXPECT_EQ(EconomyRules::DecideUpgrade(0, 300, 30), UpgradeOutcome::AtMaxLevel);
  EXPECT_EQ(EconomyRules::DecideUpgrade(299, 300, 1), UpgradeOutcome::NotEnoughCoins);

  // Days outside 1 to 4 give nothing, on both sides of the range.
  const std::pair<int32_t, int32_t> gifts[] = {{1, 200},  {2, 500}, {3, 1000},
                                               {4, 2000}, {0, 0},   {5, 0}};
  for (auto [day, coins] : gifts) EXPECT_EQ(EconomyRules::DailyGiftCoins(day), coins) << day;
}

}  // namespace
}  // namespace game
