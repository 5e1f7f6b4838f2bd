// An orbit camera for the mouse: the wheel moves it nearer or farther, dragging with the
// primary button turns it about its target, and it eases towards its place each frame.
// Works only while both target and cam are set.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class GameObject;
}

namespace game {

class CameraControll : public zd::Behaviour {
 public:
  static constexpr float kAxisFactor = 0.02f;

  zd::Handle<zd::GameObject> target;
  zd::Handle<zd::GameObject> cam;
  float distance = 10;
  int cameraSpeed = 5;
  float xSpeed = 175;
  float ySpeed = 75;
  int yMinLimit = 20;
  int yMaxLimit = 80;
  int minDistance = 5;
  int maxDistance = 20;
  float x = 0;  // about the vertical axis, degrees
  float y = 0;  // about the horizontal axis, degrees

  void Start() override;
  void Update() override;

  // Where the camera heads for with the current angles and distance.
  zd::Vec3 GoalPosition() const;
};

}  // namespace game
