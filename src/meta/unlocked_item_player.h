// One hero card's unlocked view: portrait, name, level bar and stars of a kind and level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/type_player.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "ui/sprite_look.h"

namespace zd {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace zd

namespace game {

class UnlockedItemPlayer : public zd::Behaviour {
 public:
  TYPE_PLAYER typePlayer = TYPE_PLAYER::NEAR;
  int32_t indexLevel = 0;  // hero level - 1
  zd::Handle<zd::Text> NamePlayer_Txt;
  std::vector<std::string> listNamePlayerNear;
  std::vector<std::string> listNamePlayerFar;
  std::vector<std::string> listNamePlayerPhep;
  std::vector<zd::Handle<zd::GameObject>> listStars;
  zd::Handle<zd::Image> LogoPlayer_Img;
  std::vector<SpriteLook> listLogoPlayerNearImg;
  std::vector<SpriteLook> listLogoPlayerFarImg;
  std::vector<SpriteLook> listLogoPlayerPhepImg;
  zd::Handle<zd::RectTransform> LevelBar_Rect;  // filled to a tenth per level

  void LoadUnlockedPlayerPanel();
  void PressClose();

  // The name of a kind and level index, in upper case; empty when the list has none.
  static std::string NameOf(const std::vector<std::string>& names, int32_t indexLevel);
  const std::vector<std::string>& Names() const;
  const std::vector<SpriteLook>& Portraits() const;
};

// Shows every star with index <= indexLevel; the others are left as they are.
void ShowStarsUpTo(const std::vector<zd::Handle<zd::GameObject>>& stars, int32_t indexLevel);

}  // namespace game
