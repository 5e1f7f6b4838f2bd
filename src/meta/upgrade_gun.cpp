/*
 * Runs the gun shop: three upgrades for the selected gun (bullet, reload, damage) and the
 * unlocking and choosing of guns, each paid with coins or a rewarded video. The preferences are
 * the source of truth; the fields are a working copy that is read back after a change.
 * LoadInfoUnlockGun must run before GetPrices because it sets the selected gun whose levels are
 * read, and LoadInfo comes last because it computes from those levels. Coin and video upgrades
 * meet in LevelUp.
 */
#include "meta/upgrade_gun.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "combat/enemy_gun.h"
#include "meta/meta_links.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/ads_controller.h"
#include "session/economy_rules.h"
#include "ui/ui_controller.h"

namespace game {

zd::Handle<UpgradeGun> UpgradeGun::instance;

namespace {

// Null for an index past the end as well as for an empty handle, so callers need one check.
template <typename T>
T* At(const std::vector<zd::Handle<T>>& list, size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

// Entry 0 is the coin button and entry 1 the video button; just one of them is active at a time.
void ShowPair(const std::vector<zd::Handle<zd::GameObject>>& pair, bool coinButton) {
  if (zd::GameObject* coin = At(pair, 0)) coin->SetActive(coinButton);
  if (zd::GameObject* video = At(pair, 1)) video->SetActive(!coinButton);
}

}  // namespace

// [SECTION] rules

float UpgradeGun::BulletValue(int32_t level) { return static_cast<float>(level + 9); }

// Seconds: level 1 gives 2.0, and each further level takes off 0.05, so level 11 gives 1.5.
float UpgradeGun::ReloadValue(int32_t level) {
  return static_cast<float>(level - 1) * -0.05f + 2.0f;
}

double UpgradeGun::DamageValue(int32_t level) {
  // Widened from the float 1.4f, so the base is slightly below 1.4. Writing 1.4 as a double could
  // change a rounded result at high levels.
  const double base = static_cast<double>(1.4f);
  // Level 1 gives 12, level 2 gives 16.8 rounded to 17, and level 3 gives 23.52 rounded to 24.
  return std::nearbyint(12.0 * std::pow(base, static_cast<double>(level - 1)));
}

std::string UpgradeGun::FormatValue(double value) {
  char buffer[32];
  // Seven significant digits hide float noise, so 1.95f prints as "1.95", and trailing zeros are
  // dropped, so 10 prints as "10". From ten million on, the text switches to exponent form.
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return buffer;
}

// [SECTION] lifecycle

void UpgradeGun::Start() {
  // Set before the rewards are connected, since their handlers reach the shop through this handle.
  instance = this;
  meta::ConnectReward(TYPEREWARDVIDEO::BUY_BULLET, &UpgradeGun::RewardBuyBullet_VideoAds);
  meta::ConnectReward(TYPEREWARDVIDEO::BUY_RELOAD, &UpgradeGun::RewardBuyReload_VideoAds);
  meta::ConnectReward(TYPEREWARDVIDEO::BUY_DAMAGE, &UpgradeGun::RewardBuyDamage_VideoAds);
  meta::ConnectReward(TYPEREWARDVIDEO::UNLOCK_GUN, &UpgradeGun::RewardUnlockGun_VideoAds);
  LoadInfoUnlockGun();
  GetPrices();
  LoadInfo();
}

// Checks the balance every frame, so the buttons follow coins gained or spent elsewhere. The
// cached unlocked_ flags spare a preference lookup per gun and frame.
void UpgradeGun::Update() {
  const int32_t coins = meta::Coins();
  ShowPair(listBullet_Btn, coins >= priceBullet);
  ShowPair(listReload_Btn, coins >= priceReload);
  ShowPair(listDamage_Btn, coins >= priceDamage);
  for (int i = 0; i < GunCount() && static_cast<size_t>(i) < unlocked_.size(); ++i)
    if (!unlocked_[static_cast<size_t>(i)]) ShowGunButtons(i, coins >= UnlockPrice(i));
}

// [SECTION] refresh

void UpgradeGun::LoadInfoUnlockGun() {
  GamePrefs prefs = meta::Prefs();
  indexGunSelected = prefs.GetInt(PrefKeys::indexGunSelected);
  const UIController* ui = meta::Hud();
  const int32_t coins = meta::Coins();
  // Rebuilt to the current gun count with each gun locked, then filled from the preferences below.
  unlocked_.assign(static_cast<size_t>(GunCount()), false);
  for (int i = 0; i < GunCount(); ++i) {
    const auto u = static_cast<size_t>(i);
    unlocked_[u] = prefs.GetFlag(PrefKeys::UnlockGun, i);
    // Just the selected gun's object is left active on the display.
    if (ui)
      meta::SetActive(u < ui->listObjectGun.size() ? ui->listObjectGun[u] : nullptr,
                      i == indexGunSelected);
    zd::Image* frame = At(listImageFrameGun, u);
    const bool selected = i == indexGunSelected;
    if (unlocked_[u]) {
      meta::SetActive(u < listBuyGun.size() ? listBuyGun[u] : nullptr, false);
      meta::SetActive(u < listVideoAdsGun.size() ? listVideoAdsGun[u] : nullptr, false);
      // Needs both looks, because the selected gun uses entry 1; a locked gun uses entry 0 and
      // gets by with one.
      if (frame && listImgStatusSelect.size() > 1)
        listImgStatusSelect[selected ? 1 : 0].ApplyTo(*frame);
    } else {
      if (frame && !listImgStatusSelect.empty()) listImgStatusSelect[0].ApplyTo(*frame);
      ShowGunButtons(i, coins >= UnlockPrice(i));
    }
  }
}

void UpgradeGun::GetPrices() {
  GamePrefs prefs = meta::Prefs();
  for (int k = 0; k < kKinds; ++k) {
    KindRef r = Ref(static_cast<Kind>(k));
    // Levels are stored per gun, but the price has one key per kind. Choosing another gun
    // therefore changes the levels shown while the upgrade prices stay the same.
    r.level = prefs.GetInt(r.levelKey, indexGunSelected);
    r.price = prefs.GetInt(r.priceKey);
    meta::SetText(At(listLevel_Txt, static_cast<size_t>(k)), "Level " + std::to_string(r.level));
    meta::SetText(At(listCoin_Txt, static_cast<size_t>(k)), std::to_string(r.price));
  }
}

void UpgradeGun::LoadInfo() {
  valueBullet = BulletValue(currentLvBullet);
  valueReload = ReloadValue(currentLvReload);
  valueDamage = DamageValue(currentLvDamage);
  meta::SetText(At(listDes_Txt, kBullet), FormatValue(valueBullet));
  meta::SetText(At(listDes_Txt, kReload), FormatValue(valueReload) + " s");
  meta::SetText(At(listDes_Txt, kDamage), FormatValue(valueDamage));
  // Replaces the price that GetPrices has just written, which is why LoadInfo must follow it.
  for (int k = 0; k < kKinds; ++k)
    if (Ref(static_cast<Kind>(k)).level >= MAX_LEVEL)
      meta::SetText(At(listCoin_Txt, static_cast<size_t>(k)), kMaxLevelText);
}

// [SECTION] upgrades

UpgradeGun::KindRef UpgradeGun::Ref(Kind kind) {
  // Gathers what differs between the kinds, so that buying, levelling and refreshing are written
  // once. The last value tells LevelUp whether to reload the gun's display: true for bullet and
  // reload, false for damage.
  switch (kind) {
    case kReload:
      return {PrefKeys::LevelReload,
              PrefKeys::CurrentCoinBuyReload,
              currentLvReload,
              priceReload,
              ReloadEffect,
              listReload_Btn,
              true};
    case kDamage:
      return {PrefKeys::LevelDamage,
              PrefKeys::CurrentCoinBuyDamage,
              currentLvDamage,
              priceDamage,
              DamageEffect,
              listDamage_Btn,
              false};
    case kBullet:
      break;
  }
  return {PrefKeys::LevelBullet,
          PrefKeys::CurrentCoinBuyBullet,
          currentLvBullet,
          priceBullet,
          BulletEffect,
          listBullet_Btn,
          true};
}

void UpgradeGun::PressBuy(Kind kind) {
  meta::PlayClick();
  KindRef k = Ref(kind);
  gameSaveData::gameSaveStatus* record = meta::Record();
  // At the top level the press ends silently; too few coins bring up an alert.
  switch (EconomyRules::DecideUpgrade(meta::Coins(), k.price, k.level, MAX_LEVEL)) {
    case UpgradeOutcome::AtMaxLevel:
      return;
    case UpgradeOutcome::NotEnoughCoins:
      meta::ShowAlert(EconomyRules::kNotEnoughCoinsAlert);
      return;
    case UpgradeOutcome::Buy:
      break;
  }
  // The record is checked here because Coins() turns a missing one into a balance of 0, which the
  // decision above cannot tell apart.
  if (!record || !EconomyRules::TryCharge(record->gameMoney, k.price)) return;
  GamePrefs prefs = meta::Prefs();
  // Runs after the charge, so it is given the remaining balance, and before LevelUp, whose
  // GetPrices reads the new price from the preferences.
  EconomyRules::RaiseUpgradePrice(prefs, k.priceKey, record->gameMoney);
  LevelUp(k);
}

// A level earned by video neither costs coins nor raises the price. The limit is tested here
// because this path does not pass through DecideUpgrade.
void UpgradeGun::RewardBuy(Kind kind) {
  KindRef k = Ref(kind);
  if (k.level >= MAX_LEVEL) return;
  LevelUp(k);
}

void UpgradeGun::LevelUp(KindRef k) {
  if (zd::ParticleEffect* fx = k.effect.Get()) fx->Play();
  meta::PlayMerge();
  ++k.level;
  // Must be stored before GetPrices, which reads the level back and would otherwise undo the
  // increment.
  meta::Prefs().SetInt(k.levelKey, indexGunSelected, k.level);
  GetPrices();
  LoadInfo();
  meta::RefreshCoins();
  if (k.reloadsGun) ReloadSelectedGun();
}

void UpgradeGun::PressBuyBullet_VideoAds() {
  meta::RequestVideo(TYPEREWARDVIDEO::BUY_BULLET, &UpgradeGun::RewardBuyBullet_VideoAds);
}
void UpgradeGun::PressBuyReload_VideoAds() {
  meta::RequestVideo(TYPEREWARDVIDEO::BUY_RELOAD, &UpgradeGun::RewardBuyReload_VideoAds);
}
void UpgradeGun::PressBuyDamage_VideoAds() {
  meta::RequestVideo(TYPEREWARDVIDEO::BUY_DAMAGE, &UpgradeGun::RewardBuyDamage_VideoAds);
}

// [SECTION] guns

bool UpgradeGun::ValidGun(int index) const {
  // A gun also needs an entry in the price list to count as valid.
  return index >= 0 && index < GunCount() && static_cast<size_t>(index) < priceUnlockGun.size();
}

int32_t UpgradeGun::UnlockPrice(int index) const {
  const auto i = static_cast<size_t>(index);
  // 0 stands for "no price listed"; ValidGun turns such an index away before a purchase or a
  // choice.
  return index >= 0 && i < priceUnlockGun.size() ? priceUnlockGun[i] : 0;
}

void UpgradeGun::ShowGunButtons(int index, bool canBuy) {
  const auto i = static_cast<size_t>(index);
  // The price label is written just when the coin button is shown; with the video button it keeps
  // its old text.
  if (canBuy) meta::SetText(At(listPriceGun_Txt, i), std::to_string(UnlockPrice(index)));
  meta::SetActive(i < listBuyGun.size() ? listBuyGun[i] : nullptr, canBuy);
  meta::SetActive(i < listVideoAdsGun.size() ? listVideoAdsGun[i] : nullptr, !canBuy);
}

void UpgradeGun::PressBuyGunByIndex(int index) {
  if (!ValidGun(index)) {
    zd::Log::Error("gun shop: there is no gun " + std::to_string(index));
    return;
  }
  // An owned gun is chosen, never paid for again.
  if (meta::Prefs().GetFlag(PrefKeys::UnlockGun, index)) {
    PressChooseGunByIndex(index);
    return;
  }
  gameSaveData::gameSaveStatus* record = meta::Record();
  // The charge comes before any change to the preferences, so a refused one leaves the gun locked
  // and the selection as it was.
  if (!record || !EconomyRules::TryCharge(record->gameMoney, UnlockPrice(index))) return;
  meta::PlayMerge();
  GamePrefs prefs = meta::Prefs();
  // Selection and unlock flag are both stored before LoadInfoUnlockGun, which reads them back to
  // set the frames and buttons.
  prefs.SetInt(PrefKeys::indexGunSelected, index);
  prefs.SetFlag(PrefKeys::UnlockGun, index, true);
  LoadInfoUnlockGun();
  meta::RefreshCoins();
  GetPrices();
  LoadInfo();
  meta::RefreshCoins();
  ReloadSelectedGun();
}

void UpgradeGun::PressChooseGunByIndex(int index) {
  // An invalid or locked gun is ignored without a message.
  if (!ValidGun(index) || !meta::Prefs().GetFlag(PrefKeys::UnlockGun, index)) return;
  SelectGun(index);
}

void UpgradeGun::PressVideoAdsGunByIndex(int index) {
  // The reward handler takes no argument, so the gun is remembered here until the video pays out.
  // A later press for another gun replaces it.
  INDEX_GUN_ADS = index;
  meta::RequestVideo(TYPEREWARDVIDEO::UNLOCK_GUN, &UpgradeGun::RewardUnlockGun_VideoAds);
}

void UpgradeGun::RewardUnlockGun_VideoAds() {
  // The index is checked when the reward arrives, not when the video is requested.
  if (!ValidGun(INDEX_GUN_ADS)) {
    zd::Log::Error("gun shop: a video unlock for gun " + std::to_string(INDEX_GUN_ADS) +
                   ", which does not exist");
    return;
  }
  // Unlocked first, so that the refresh inside SelectGun already sees the gun as owned.
  meta::Prefs().SetFlag(PrefKeys::UnlockGun, INDEX_GUN_ADS, true);
  SelectGun(INDEX_GUN_ADS);
}

// Expects an index the caller has checked. Storing it comes first because LoadInfoUnlockGun takes
// indexGunSelected from the preferences, and the steps after it depend on that field.
void UpgradeGun::SelectGun(int index) {
  meta::Prefs().SetInt(PrefKeys::indexGunSelected, index);
  LoadInfoUnlockGun();
  GetPrices();
  LoadInfo();
  meta::RefreshCoins();
  ReloadSelectedGun();
}

void UpgradeGun::ReloadSelectedGun() {
  const UIController* ui = meta::Hud();
  // The negative test must precede the cast to size_t, which would turn -1 into a huge index.
  if (!ui || indexGunSelected < 0) return;
  const auto i = static_cast<size_t>(indexGunSelected);
  zd::GameObject* gun = i < ui->listObjectGun.size() ? ui->listObjectGun[i].Get() : nullptr;
  if (EnemyGun* g = gun ? gun->GetComponentInChildren<EnemyGun>(true) : nullptr) g->ReloadUI();
}

void UpgradeGun::Describe(nlohmann::ordered_json& out) const {
  out["indexGunSelected"] = indexGunSelected;
  // Both arrays run in the order bullet, reload, damage.
  out["levels"] = {currentLvBullet, currentLvReload, currentLvDamage};
  out["prices"] = {priceBullet, priceReload, priceDamage};
}

}  // namespace game
