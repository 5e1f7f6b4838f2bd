// Keeps a sign (a world canvas: a hero's level badge) square to the camera that shows it:
// the camera of the rig it stands in, else the main camera, whichever way its owner turns.
#pragma once

#include "platform/component.h"

namespace game {

class FaceCamera : public zd::Behaviour {
 public:
  void LateUpdate() override;
};

}  // namespace game
