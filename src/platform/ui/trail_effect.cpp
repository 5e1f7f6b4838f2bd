/*
 * Ages the points, drops the expired ones, then adds the current position if it is far enough from
 * the newest. Ageing goes on while not emitting, so a halted trail still fades out.
 */
#include "platform/ui/trail_effect.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace zd {

void TrailEffect::LateUpdate() {
  const float dt = Engine::Get().time.deltaTime;
  for (Point& p : points_) p.age += dt;
  points_.erase(std::remove_if(points_.begin(), points_.end(),
                               [this](const Point& p) { return p.age >= time; }),
                points_.end());
  if (!emitting) return;
  const Vec3 here = transform().position();
  // An object at rest adds nothing until its last point expires; then the list is empty and one is
  // added.
  if (points_.empty() || Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, 0});
}

void TrailEffect::Describe(nlohmann::ordered_json& out) const {
  out["emitting"] = emitting;
  out["points"] = points_.size();
}

}  // namespace zd
