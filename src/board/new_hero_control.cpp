/*
 * Turns typePlayer into the panel's hero name and picture, for both Start and ShowKind.
 */
#include "board/new_hero_control.h"

#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace game {

void NewHero_Control::LoadInfoNewHero() {
  if (Claim_Btn) Claim_Btn->SetActive(true);
  // Any kind other than NEAR or FAR keeps this name and icon 2.
  const char* name = "MAGE MAN";
  size_t icon = 2;
  if (typePlayer == TYPE_PLAYER::NEAR) {
    name = "STEEL MAN";
    icon = 0;
  } else if (typePlayer == TYPE_PLAYER::FAR) {
    name = "BIO MAN";
    icon = 1;
  }
  if (Name_Txt) Name_Txt->text = name;
  // A short icon list leaves the old picture standing while the name still changes.
  if (Hero_Img && icon < listImageIcon.size()) listImageIcon[icon].ApplyTo(*Hero_Img);
}

void NewHero_Control::Describe(nlohmann::ordered_json& out) const {
  out["typePlayer"] = static_cast<int>(typePlayer);
}

}  // namespace game
