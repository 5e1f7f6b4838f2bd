// The new-hero panel: a hero kind's name and picture with a claim button. Filled when the
// panel starts and whenever the display opens it (UIController::showGetArmyMenu).
#pragma once

#include <vector>

#include "persistence/type_player.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "ui/panel_targets.h"
#include "ui/sprite_look.h"

namespace zd {
class GameObject;
class Image;
class Text;
}  // namespace zd

namespace game {

class NewHero_Control : public zd::Behaviour, public INewHeroPanel {
 public:
  TYPE_PLAYER typePlayer = TYPE_PLAYER::NEAR;
  zd::Handle<zd::Text> Name_Txt;
  zd::Handle<zd::Image> Hero_Img;
  std::vector<SpriteLook> listImageIcon;  // near, far, mage
  zd::Handle<zd::GameObject> Claim_Btn;

  void Start() override { LoadInfoNewHero(); }
  void LoadInfoNewHero();
  void ShowKind(TYPE_PLAYER type) override {
    typePlayer = type;
    LoadInfoNewHero();
  }

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace game
