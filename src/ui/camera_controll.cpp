#include "ui/camera_controll.h"

#include <algorithm>

#include "platform/engine.h"

namespace game {

void CameraControll::Start() {
  // Bodies here have no turning of their own to freeze: nothing else to do for one.
  const zd::Vec3 euler = transform().eulerAngles();
  x = euler.y;
  y = euler.x;
}

zd::Vec3 CameraControll::GoalPosition() const {
  const zd::GameObject* t = target.Get();
  if (!t) return transform().position();
  // Behind the target by the distance, seen from the current angles.
  return t->transform.position() + zd::Quat::Euler({y, x, 0}) * zd::Vec3{0, 0, -distance};
}

void CameraControll::Update() {
  if (!target || !cam) return;
  zd::Engine& engine = zd::Engine::Get();
  const zd::Input& input = engine.input;
  distance -= input.mouseScrollDelta() * distance;
  distance = std::clamp(distance, static_cast<float>(minDistance), static_cast<float>(maxDistance));
  if (input.GetMouseButton(0)) {
    x += input.GetAxisMouseX() * xSpeed * kAxisFactor;
    y -= input.GetAxisMouseY() * ySpeed * kAxisFactor;
  }
  if (y < -360) y += 360;
  if (y > 360) y -= 360;
  y = std::clamp(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

  const float step = zd::Clamp01(engine.time.deltaTime * static_cast<float>(cameraSpeed));
  const zd::Vec3 from = transform().position();
  transform().SetPosition(from + (GoalPosition() - from) * step);
  transform().SetRotation(zd::Quat::Euler({y, x, 0}));
}

}  // namespace game
