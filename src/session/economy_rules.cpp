/*
 * Holds the coin arithmetic and the purchase decisions as static functions without state of their
 * own. Balances come in as arguments, and stored prices change only through RaiseBuyPrices and
 * RaiseUpgradePrice. Sums that could overflow are formed in 64 bits and cut back by Clamp32. The
 * Decide functions only report a choice; taking the coins is a separate call to TryCharge.
 */
#include "session/economy_rules.h"

#include <algorithm>
#include <limits>
#include <string>

#include "persistence/game_prefs.h"
#include "platform/log.h"

namespace game {

namespace {

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t EconomyRules::LevelCoinReward(int32_t baseCoinNum, int32_t gameLevel) {
  // With a base of 100, level 1 pays 100 and level 5 pays 100 + 100 - 20 = 180.
  return Clamp32(static_cast<int64_t>(baseCoinNum) + int64_t{kRewardPerLevel} * gameLevel -
                 kRewardPerLevel);
}

int64_t EconomyRules::WinCoins(int32_t reward, bool isBonusLevel) {
  return (isBonusLevel ? int64_t{reward} : 0) + reward;
}

int64_t EconomyRules::LoseCoins(int32_t reward, bool isBonusLevel) {
  // Only the regular share is halved: a reward of 180 gives 90 in a normal level and 180 + 90 =
  // 270 in a bonus level.
  return (isBonusLevel ? int64_t{reward} : 0) + reward / 2;
}

int64_t EconomyRules::MultiplierExtra(int64_t coinGet, int32_t multiplier) {
  // For 180 coins, multiplier 3 adds 360, and multiplier 0 is lifted to 1 and adds nothing.
  return coinGet * (std::max(multiplier, 1) - 1);
}

int64_t EconomyRules::MultipliedPriceValue(int64_t coinGet, int32_t multiplier) {
  // Multiplying before halving keeps the odd coin in play: 3 x 181 = 543 gives 271, while halving
  // first would give 270.
  return (multiplier * coinGet) / 2;
}

int32_t EconomyRules::RaisedBuyPrice(int32_t price, int64_t value) {
  // From a price of 50, a value of 90 gives 90, but a value of 50 gives 60. The price therefore
  // rises on every call until it reaches the 32-bit limit.
  if (value > price) return Clamp32(value);
  return Clamp32(int64_t{price} + kBuyPriceStep);
}

int32_t EconomyRules::RaisedUpgradePrice(int32_t price, int32_t balanceAfter) {
  int32_t half = balanceAfter / 2;
  // At a price of 300, a remaining balance of 1000 gives 500, while a balance of 500 gives only
  // 250 and so the price becomes 350.
  if (half > price) return half;
  return Clamp32(int64_t{price} + kUpgradePriceStep);
}

void EconomyRules::RaiseBuyPrices(GamePrefs& prefs, int64_t value) {
  // Each price is compared with the same value on its own: a value of 70 turns prices of 50 and 80
  // into 70 and 90.
  for (const IntPref* key : {&PrefKeys::CurrentCoinBuyNear, &PrefKeys::CurrentCoinBuyFar,
                             &PrefKeys::CurrentCoinBuyPhep, &PrefKeys::CurrentCoinBuyArea}) {
    int32_t price = prefs.GetInt(*key, PrefKeys::kResultPanelPriceDefault);
    prefs.SetInt(*key, RaisedBuyPrice(price, value));
  }
}

int32_t EconomyRules::RaiseUpgradePrice(GamePrefs& prefs, const IntPref& key,
                                        int32_t balanceAfter) {
  int32_t next = RaisedUpgradePrice(prefs.GetInt(key), balanceAfter);
  prefs.SetInt(key, next);
  return next;
}

void EconomyRules::Credit(int32_t& gameMoney, int64_t amount) {
  gameMoney = Clamp32(int64_t{gameMoney} + amount);
}

bool EconomyRules::TryCharge(int32_t& gameMoney, int32_t price) {
  // A negative price would pass the balance test below, and subtracting it would add coins.
  if (price < 0) {
    zd::Log::Error("economy: a price of " + std::to_string(price) + " is refused");
    return false;
  }
  if (gameMoney < price) return false;
  gameMoney -= price;
  return true;
}

TYPE_PLAYER EconomyRules::KindOfBuyButton(int32_t indexType) {
  if (indexType == 0) return TYPE_PLAYER::NEAR;
  if (indexType == 1) return TYPE_PLAYER::FAR;
  return TYPE_PLAYER::MAGE;
}

const IntPref& EconomyRules::BuyPriceKey(TYPE_PLAYER kind) {
  switch (kind) {
    case TYPE_PLAYER::FAR:
      return PrefKeys::CurrentCoinBuyFar;
    case TYPE_PLAYER::MAGE:
      return PrefKeys::CurrentCoinBuyPhep;
    case TYPE_PLAYER::NEAR:
      // NEAR leaves the switch for the final return, which also gives a value outside the cases a
      // valid key.
      break;
  }
  return PrefKeys::CurrentCoinBuyNear;
}

BuyHeroChoice EconomyRules::DecideBuyHero(int32_t indexType, int32_t gameMoney, int32_t price,
                                          bool hasEmptyArea, int32_t unlockedAreaNum,
                                          int32_t maxMergeAreaNum) {
  BuyHeroChoice choice;
  choice.kind = KindOfBuyButton(indexType);
  // Room is tested before money, so with no empty area neither the coin purchase nor the video is
  // offered.
  if (!hasEmptyArea) {
    bool allBought = unlockedAreaNum >= maxMergeAreaNum;
    choice.outcome = allBought ? BuyHeroOutcome::AreaFull : BuyHeroOutcome::NeedNewArea;
    choice.alert = allBought ? kAreaFullAlert : kNeedNewAreaAlert;
    return choice;
  }
  choice.outcome = gameMoney >= price ? BuyHeroOutcome::BuyWithCoins : BuyHeroOutcome::OfferVideo;
  return choice;
}

bool EconomyRules::CanBuyArea(int32_t gameMoney, int32_t price, int32_t unlockedAreaNum,
                              int32_t maxMergeAreaNum) {
  return gameMoney >= price && unlockedAreaNum < maxMergeAreaNum;
}

UpgradeOutcome EconomyRules::DecideUpgrade(int32_t gameMoney, int32_t price, int32_t level,
                                           int32_t maxLevel) {
  // The level is tested first, so a gun at its maximum reports AtMaxLevel even when the coins are
  // short.
  if (level >= maxLevel) return UpgradeOutcome::AtMaxLevel;
  if (gameMoney < price) return UpgradeOutcome::NotEnoughCoins;
  return UpgradeOutcome::Buy;
}

int32_t EconomyRules::DailyGiftCoins(int32_t day) {
  static constexpr int32_t kCoins[] = {200, 500, 1000, 2000};
  // Also keeps the index day - 1 inside the four-element table.
  if (day < 1 || day > 4) return 0;
  return kCoins[day - 1];
}

}  // namespace game
