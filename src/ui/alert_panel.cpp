/*
 * Copies the message into its label on request and, on closing, plays the click before hiding the
 * panel; a missing label or sound manager is skipped.
 */
#include "ui/alert_panel.h"

#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/ui/ui_text.h"
#include "services/sound_manager.h"

namespace game {

void AlertPanel::LoadDesAlert() {
  if (Alert_Txt) Alert_Txt->text = DesAlert;
}

void AlertPanel::PressCloseAlert() {
  if (SoundManager::instance) SoundManager::instance->ClickAudioBtn();
  gameObject().SetActive(false);
}

void AlertPanel::Describe(nlohmann::ordered_json& out) const { out["DesAlert"] = DesAlert; }

}  // namespace game
