// The hero unlock panel: the model, name and stars of a hero level owned for the first
// time, the model shown by its own camera rig ("newHeroArmyGrp" holds it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/type_player.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "ui/sprite_look.h"
#include "ui/unlocked_player_panel_target.h"

namespace zd {
class GameObject;
class Image;
class Text;
}  // namespace zd

namespace game {

class idleHuntHeroController;

class UnlockedPlayerControl : public zd::Behaviour, public IUnlockedPlayerPanel {
 public:
  static constexpr const char* kModelGroup = "newHeroArmyGrp";

  TYPE_PLAYER typePlayer = TYPE_PLAYER::NEAR;
  int32_t indexLevel = 0;
  zd::Handle<zd::Text> NamePlayer_Txt;
  std::vector<std::string> listNamePlayerNear;
  std::vector<std::string> listNamePlayerFar;
  std::vector<std::string> listNamePlayerPhep;
  std::vector<zd::Handle<zd::GameObject>> listStars;
  zd::Handle<zd::GameObject> newHeroCameraUI;
  // The kind's portrait, shown in the model's place where the rig's picture is not drawn.
  zd::Handle<zd::Image> LogoPlayer_Img;
  std::vector<SpriteLook> listLogoPlayerNearImg;
  std::vector<SpriteLook> listLogoPlayerFarImg;
  std::vector<SpriteLook> listLogoPlayerPhepImg;
  // The model's size in the rig, times the template's own scale.
  float modelScale = 1;

  void OpenFor(TYPE_PLAYER type, int32_t level) override;
  void LoadUnlockedPlayerPanel();
  void PressClose();

  // The model shown now, if any.
  idleHuntHeroController* ShownModel() const;

 private:
  zd::GameObject* ModelGroup() const;
};

}  // namespace game
