// The gun offered after every fifth won level (up to level 35): one gun for a rewarded
// video, or declined.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "ui/sprite_look.h"

namespace zd {
class Image;
class Text;
}  // namespace zd

namespace game {

class UnlockGunControl : public zd::Behaviour {
 public:
  static constexpr int32_t kFirstGun = 1;
  static constexpr int32_t kLastGun = 7;
  static constexpr int32_t kLevelsPerGun = 5;

  static zd::Handle<UnlockGunControl> instance;

  int32_t indexGun = 1;
  std::vector<std::string> NameGun;  // by gun index
  zd::Handle<zd::Text> Name_Txt;
  std::vector<SpriteLook> listIconGun;  // by gun index
  zd::Handle<zd::Image> LogoGun_Img;

  void Start() override;

  void LoadUnlockGun();
  void PressUnlockGunWin_VideoAds();
  void RewardUnlockGunWin_VideoAds();
  void PressNoThanks();

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace game
