// Arc preview: a dashed ballistic arc from `player` along this object's forward
// direction, a bullseye where the arc first meets something, and a test capsule that the
// Space key sends along the arc. Nothing else in the game talks to it.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/ui/ui_types.h"

namespace zd {
class GameObject;
}

namespace game {

class parabola : public zd::Behaviour {
 public:
  static constexpr float kNoHit = std::numeric_limits<float>::max();

  zd::Handle<zd::GameObject> player;  // launch origin; its child "Arc" holds the segments
  zd::Handle<zd::GameObject> target;
  zd::Handle<zd::GameObject> Bullseye;
  uint32_t HitLayer = zd::kAllLayers;
  zd::Color LineMaterial{1, 1, 1, 1};  // the segments' colour
  float segmentBreak = 0;              // gap between dashes, arc seconds
  float startVelocity = 0;
  float segmentwidth = 0.1f;
  float arcDuration = 3;  // arc seconds covered by the dashes
  float arcTimeOffset = 0;
  float velocityX = 0;
  float velocityY = 0;
  float currentTime = 0;
  float currentTimeOffset = 0;
  float hitTime = 0;
  float launchAngle = 0;
  bool IsMove = false;
  bool IsUseGravity = false;
  int segmentCount = 40;
  std::vector<zd::Handle<zd::GameObject>> segments;
  std::optional<zd::RaycastInfo> hitInfo;
  zd::Handle<zd::GameObject> bullet;  // the test capsule
  zd::Vec3 arcSpeed;
  zd::Vec3 currentAngle;

  // The arc hits something.
  static bool Pointer;

  // Position on the arc t arc seconds after launch.
  zd::Vec3 PointAt(float t) const;
  // First hit along the arc in arc seconds; kNoHit without one.
  float HitTest();
  void DrawArc();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void Describe(nlohmann::ordered_json& out) const override;

 private:
  void CreateSegments();
  void MoveCapsule();
  void ShowSegment(int index, zd::Vec3 from, zd::Vec3 to);
  void HideSegment(int index);
  // Key presses seen by the frame tick, used by the next physics tick.
  bool spacePressed_ = false;
};

}  // namespace game
