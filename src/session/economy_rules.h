// The rules every coin movement shares: the level reward, the result-panel credits, the
// price rises, the buy decisions. Coins are the save record's gameMoney, changed in place.
#pragma once

#include <cstdint>

#include "persistence/pref_keys.h"
#include "persistence/type_player.h"

namespace game {

class GamePrefs;

enum class BuyHeroOutcome {
  BuyWithCoins,  // take the price and place a level-1 hero
  OfferVideo,    // too few coins: the hero is offered for a rewarded video
  AreaFull,      // no free area and all areas bought
  NeedNewArea,   // no free area, more areas for sale
};

struct BuyHeroChoice {
  TYPE_PLAYER kind = TYPE_PLAYER::NEAR;
  BuyHeroOutcome outcome = BuyHeroOutcome::BuyWithCoins;
  const char* alert = nullptr;  // the alert text for the two area outcomes
};

enum class UpgradeOutcome { Buy, AtMaxLevel, NotEnoughCoins };

class EconomyRules {
 public:
  static constexpr int32_t kRewardPerLevel = 20;
  static constexpr int32_t kBuyPriceStep = 10;
  static constexpr int32_t kUpgradePriceStep = 50;
  static constexpr int32_t kGunMaxLevel = 30;
  static constexpr const char* kAreaFullAlert = "The area is full";
  static constexpr const char* kNeedNewAreaAlert = "You need to unlock the new area";
  static constexpr const char* kNotEnoughCoinsAlert = "You don't have enough coins";

  // R(L) = baseCoinNum + 20 x L - 20.
  static int32_t LevelCoinReward(int32_t baseCoinNum, int32_t gameLevel);
  // Credited when the win / lose panel starts: R (lose: R / 2, truncating), plus R more
  // in the bonus scene.
  static int64_t WinCoins(int32_t reward, bool isBonusLevel);
  static int64_t LoseCoins(int32_t reward, bool isBonusLevel);
  // The multiplier video's extra credit, coinGet x (M - 1), so the total is M x coinGet.
  // A multiplier below 1 (the pointer stopped before any segment) counts as 1: a watched
  // video never takes coins back.
  static int64_t MultiplierExtra(int64_t coinGet, int32_t multiplier);
  // The value the buy prices are raised with after the multiplier: (M x coinGet) / 2.
  static int64_t MultipliedPriceValue(int64_t coinGet, int32_t multiplier);

  // A hero or area price after a level result: V when V > P, otherwise P + 10.
  static int32_t RaisedBuyPrice(int32_t price, int64_t value);
  // A gun upgrade price after a coin upgrade: half the balance after paying when that is
  // more than P, otherwise P + 50.
  static int32_t RaisedUpgradePrice(int32_t price, int32_t balanceAfter);
  // Raises "CurrentCoinBuyNear", "...Far", "...Phep", "...Area" (each read with 50), in
  // that order.
  static void RaiseBuyPrices(GamePrefs& prefs, int64_t value);
  // Raises one upgrade price key (read with its default 300); returns the new price.
  static int32_t RaiseUpgradePrice(GamePrefs& prefs, const IntPref& key, int32_t balanceAfter);

  // Adds to the balance, saturating at the 32-bit limits instead of wrapping.
  static void Credit(int32_t& gameMoney, int64_t amount);
  // Charges only when the balance is at least the price (a negative price is refused).
  static bool TryCharge(int32_t& gameMoney, int32_t price);

  // Buy buttons: 0 near, 1 far, any other value mage.
  static TYPE_PLAYER KindOfBuyButton(int32_t indexType);
  static const IntPref& BuyPriceKey(TYPE_PLAYER kind);
  // The button shows its price when the balance covers it, the video icon otherwise.
  static bool BuyButtonShowsPrice(int32_t gameMoney, int32_t price) { return gameMoney >= price; }
  static BuyHeroChoice DecideBuyHero(int32_t indexType, int32_t gameMoney, int32_t price,
                                     bool hasEmptyArea, int32_t unlockedAreaNum,
                                     int32_t maxMergeAreaNum);
  // An area is sold for coins when the balance covers the price and an area is left.
  static bool CanBuyArea(int32_t gameMoney, int32_t price, int32_t unlockedAreaNum,
                         int32_t maxMergeAreaNum);
  static UpgradeOutcome DecideUpgrade(int32_t gameMoney, int32_t price, int32_t level,
                                      int32_t maxLevel = kGunMaxLevel);

  // Coins of the daily gift of day 1..4; 0 for any other day.
  static int32_t DailyGiftCoins(int32_t day);
};

}  // namespace game
