// A trail behind a moving object: its world positions of the last `time` seconds (game
// time), kept while `emitting`, for the renderer to draw as a ribbon. Deactivating or
// disabling clears it, so a reused projectile does not draw a streak from its old place.
#pragma once

#include <vector>

#include "platform/block_pool.h"
#include "platform/component.h"
#include "platform/ui/ui_types.h"

namespace zd {

class TrailEffect : public Component {
 public:
  float time = 0.5f;  // seconds a point lasts
  float startWidth = 0.2f;
  float endWidth = 0;
  Color startColor;
  Color endColor = Color::White().WithAlpha(0);
  float minVertexDistance = 0.1f;
  bool emitting = true;

  struct Point {
    Vec3 position;
    float age = 0;  // seconds
  };
  // Oldest first.
  using Points = std::vector<Point, BlockPoolAllocator<Point>>;
  const Points& points() const { return points_; }
  void Clear() { points_.clear(); }

  void LateUpdate() override;
  void OnDisable() override { Clear(); }
  void Describe(nlohmann::ordered_json& out) const override;

 private:
  Points points_;
};

}  // namespace zd
