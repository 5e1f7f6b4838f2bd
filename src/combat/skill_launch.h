// Calling in a support unit (the robot or the plane): the unit appears at its start point
// under the monsters' spawn group, with its arrival effect for a moment.
#pragma once

#include <string>

#include "platform/handle.h"

namespace zd {
class GameObject;
}

namespace game::combat {

enum class SkillUnit { Robot, Plane };

// Copies the unit's template at the start point (keeping the template's rotation) and the
// arrival effect there; false (logged) without a start point or a unit template.
bool LaunchSkillUnit(SkillUnit kind, const std::string& unit, const std::string& effect,
                     const zd::Handle<zd::GameObject>& at, zd::Handle<zd::GameObject>& effectOut);

}  // namespace game::combat
