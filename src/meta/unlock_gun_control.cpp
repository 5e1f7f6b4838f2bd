/*
 * Works out which gun the won level offers, shows its name and icon, and hands it over when the
 * rewarded video pays out. Start publishes the instance and connects the reward before it loads
 * the gun. Both the reward and the refusal end by hiding the panel.
 */
#include "meta/unlock_gun_control.h"

#include <nlohmann/json.hpp>

#include "meta/meta_links.h"
#include "persistence/pref_keys.h"
#include "platform/game_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/ads_controller.h"

namespace game {

zd::Handle<UnlockGunControl> UnlockGunControl::instance;

void UnlockGunControl::Start() {
  // The reward handler finds the panel through this handle, so without it the reward would do
  // nothing.
  instance = this;
  meta::ConnectReward(TYPEREWARDVIDEO::UNLOCK_GUN_WIN,
                      &UnlockGunControl::RewardUnlockGunWin_VideoAds);
  LoadUnlockGun();
}

void UnlockGunControl::LoadUnlockGun() {
  // The won level, before the result panel advances it; later calls see a level that is
  // not a multiple of five and keep the gun.
  const gameSaveData::gameSaveStatus* record = meta::Record();
  const int32_t level = record ? record->gameLevel : 0;
  // Level 10 offers gun 10 / 5 = 2; level 12 keeps the gun already set. Level 0, also used without
  // a record, is excluded because 0 % 5 is 0 too.
  if (level > 0 && level % kLevelsPerGun == 0) indexGun = level / kLevelsPerGun;
  // Level 40 would give gun 8 and is held at 7.
  if (indexGun > kLastGun) indexGun = kLastGun;
  if (indexGun < kFirstGun) indexGun = kFirstGun;
  const auto i = static_cast<size_t>(indexGun);
  if (i < NameGun.size()) meta::SetText(Name_Txt, NameGun[i]);
  if (zd::Image* logo = LogoGun_Img.Get(); logo && i < listIconGun.size())
    listIconGun[i].ApplyTo(*logo);
}

void UnlockGunControl::PressUnlockGunWin_VideoAds() {
  meta::PlayClick();
  meta::RequestVideo(TYPEREWARDVIDEO::UNLOCK_GUN_WIN,
                     &UnlockGunControl::RewardUnlockGunWin_VideoAds);
}

void UnlockGunControl::RewardUnlockGunWin_VideoAds() {
  GamePrefs prefs = meta::Prefs();
  // The gun won is also selected, not just unlocked.
  prefs.SetInt(PrefKeys::indexGunSelected, indexGun);
  prefs.SetFlag(PrefKeys::UnlockGun, indexGun, true);
  gameObject().SetActive(false);
}

void UnlockGunControl::PressNoThanks() {
  meta::PlayClick();
  gameObject().SetActive(false);
}

void UnlockGunControl::Describe(nlohmann::ordered_json& out) const { out["indexGun"] = indexGun; }

}  // namespace game
