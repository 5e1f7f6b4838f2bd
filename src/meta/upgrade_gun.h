// The gun shop: unlock and choose among the guns, and raise the chosen gun's magazine,
// reload and damage levels for coins or for a rewarded video. Every value lives in the
// preference store, which the player's gun reads too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/pref_keys.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "ui/sprite_look.h"

namespace zd {
class GameObject;
class Image;
class ParticleEffect;
class Text;
}  // namespace zd

namespace game {

class UpgradeGun : public zd::Behaviour {
 public:
  // The three upgrade kinds, always in this order.
  enum Kind { kBullet = 0, kReload = 1, kDamage = 2 };
  static constexpr int kKinds = 3;
  static constexpr const char* kMaxLevelText = "MAX LV";

  static zd::Handle<UpgradeGun> instance;

  int32_t MAX_LEVEL = 30;
  std::vector<int32_t> priceUnlockGun{0, 1000, 1500, 2000, 2500, 3000, 3500, 4000};

  std::vector<zd::Handle<zd::Text>> listDes_Txt;    // by kind
  std::vector<zd::Handle<zd::Text>> listLevel_Txt;  // by kind
  std::vector<zd::Handle<zd::Text>> listCoin_Txt;   // by kind
  // Element 0 the coin button, element 1 the video button.
  std::vector<zd::Handle<zd::GameObject>> listBullet_Btn;
  std::vector<zd::Handle<zd::GameObject>> listReload_Btn;
  std::vector<zd::Handle<zd::GameObject>> listDamage_Btn;
  zd::Handle<zd::ParticleEffect> BulletEffect;
  zd::Handle<zd::ParticleEffect> ReloadEffect;
  zd::Handle<zd::ParticleEffect> DamageEffect;

  int32_t currentLvBullet = 1;
  int32_t currentLvReload = 1;
  int32_t currentLvDamage = 1;
  int32_t priceBullet = 300;
  int32_t priceReload = 300;
  int32_t priceDamage = 300;
  float valueBullet = 0;
  float valueReload = 0;
  double valueDamage = 0;
  int32_t indexGunSelected = 0;
  int32_t INDEX_GUN_ADS = 0;

  // By gun index; the length of listBuyGun is the number of guns.
  std::vector<zd::Handle<zd::GameObject>> listBuyGun;
  std::vector<zd::Handle<zd::GameObject>> listVideoAdsGun;
  std::vector<zd::Handle<zd::Image>> listImageFrameGun;
  std::vector<zd::Handle<zd::Text>> listPriceGun_Txt;
  std::vector<SpriteLook> listImgStatusSelect;  // 0 normal frame, 1 selected frame

  void Start() override;
  void Update() override;

  // [SECTION] buttons
  void PressBuyBullet() { PressBuy(kBullet); }
  void PressBuyReload() { PressBuy(kReload); }
  void PressBuyDamage() { PressBuy(kDamage); }
  void PressBuyBullet_VideoAds();
  void PressBuyReload_VideoAds();
  void PressBuyDamage_VideoAds();
  void PressBuyGunByIndex(int index);
  void PressChooseGunByIndex(int index);
  void PressVideoAdsGunByIndex(int index);

  // [SECTION] rewards
  void RewardBuyBullet_VideoAds() { RewardBuy(kBullet); }
  void RewardBuyReload_VideoAds() { RewardBuy(kReload); }
  void RewardBuyDamage_VideoAds() { RewardBuy(kDamage); }
  void RewardUnlockGun_VideoAds();

  // [SECTION] refresh
  void LoadInfoUnlockGun();
  void GetPrices();
  void LoadInfo();

  // [SECTION] rules
  int GunCount() const { return static_cast<int>(listBuyGun.size()); }
  // Magazine size, reload seconds (32-bit arithmetic) and shown damage at a level.
  static float BulletValue(int32_t level);
  static float ReloadValue(int32_t level);
  static double DamageValue(int32_t level);
  // General format with up to 7 significant digits ("0.9499999", "1", "12").
  static std::string FormatValue(double value);

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  struct KindRef {
    const IndexedIntPref& levelKey;
    const IntPref& priceKey;
    int32_t& level;
    int32_t& price;
    const zd::Handle<zd::ParticleEffect>& effect;
    const std::vector<zd::Handle<zd::GameObject>>& buttons;
    bool reloadsGun;  // the gun reads magazine and reload at once, damage at each hit
  };
  KindRef Ref(Kind kind);
  void PressBuy(Kind kind);
  void RewardBuy(Kind kind);
  // Effect, sound, one level up, stored, shown; the gun reloaded when it reads the kind.
  void LevelUp(KindRef k);
  bool ValidGun(int index) const;
  int32_t UnlockPrice(int index) const;
  void ShowGunButtons(int index, bool canBuy);
  void SelectGun(int index);
  void ReloadSelectedGun();

  // "UnlockGun" + i as of the last LoadInfoUnlockGun, so a frame reads no keys.
  std::vector<bool> unlocked_;
};

}  // namespace game
