// Perspective camera: conversions between world, screen and viewport, and screen rays.
// Screen points are pixels with the origin at the bottom left; z is the depth along the
// camera's forward axis.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace zd {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Final: objects without a camera answer GetComponent<Camera> at once (signs ask every frame).
class Camera final : public Behaviour {
 public:
  static constexpr uint8_t kOwnerMark = 2;
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;
  // Colour the view is cleared to (the environment sets it).
  Vec3 backgroundColor{0.5f, 0.7f, 0.9f};
  // Below 1, a UI image showing this camera's picture lets what lies under it show
  // through where the camera sees nothing (models standing on cards).
  float backgroundAlpha = 1;
  // Moves the picture across the screen without turning the camera, in viewport heights
  // and widths times two (normalised device units): y = -0.2 shows what the camera sees
  // 10 % of the screen lower, so more of what lies above comes into view at the top.
  Vec2 lensShift{};

  // The first enabled camera tagged "MainCamera".
  static Camera* main();

  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  // The same projection for a picture of another shape (ratio = width / height).
  Mat4 projectionMatrix(float ratio) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  void Describe(nlohmann::ordered_json& out) const override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace zd
