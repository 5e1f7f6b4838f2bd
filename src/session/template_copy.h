// Copying a scene template by its resource path, as the session places heroes, monsters
// and effects.
#pragma once

#include <string>

#include "platform/math.h"

namespace zd {
class GameObject;
class Transform;
}  // namespace zd

namespace game {

// Copies a template under `parent` at the template's own position and rotation (taken
// as world values) or at `worldPosition`; nullptr (logged) when there is no such template.
zd::GameObject* CopyTemplate(const std::string& path, zd::Transform* parent,
                             const zd::Vec3* worldPosition = nullptr);

}  // namespace game
