// A one-finger pan of the board camera between fights: while the finger is held, the
// object moves over the ground in the direction of the finger's offset from where it came
// down, faster the farther away. Does nothing during a fight.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace game {

class DragMoveCamera : public zd::Behaviour {
 public:
  float dragSpeed = 2;
  zd::Vec3 dragOrigin;  // screen position where the finger came down
  bool isMouseDragging = false;

  void Update() override;
};

}  // namespace game
