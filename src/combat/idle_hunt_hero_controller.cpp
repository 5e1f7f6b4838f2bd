#include "combat/idle_hunt_hero_controller.h"

#include <nlohmann/json.hpp>

#include "platform/transform.h"

namespace game {

void idleHuntHeroController::OnEnable() {
  Invoke("stopNavFunc", kStopNavDelay, [this] { transform().localPosition = oriLocalPostion; });
}

void idleHuntHeroController::Describe(nlohmann::ordered_json& out) const {
  out["typePlayer"] = static_cast<int32_t>(typePlayer);
  out["heroLevel"] = heroLevel;
  out["areaID"] = areaID;
}

}  // namespace game
