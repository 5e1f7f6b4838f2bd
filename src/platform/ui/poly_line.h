// A line through a list of points (the stroke through linked heroes, arc previews), as
// data for the renderer. Points are world positions, or local to the object when
// useWorldSpace is false.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ui/ui_types.h"

namespace zd {

class PolyLine : public Component {
 public:
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor;
  Color endColor;
  bool useWorldSpace = true;
  bool loop = false;  // joins the last point to the first

  void SetWidth(float w) { startWidth = endWidth = w; }
  void SetColor(Color c) { startColor = endColor = c; }

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin or cuts off the end; a negative count is refused.
  void SetPositionCount(int count);
  // An index outside 0..positionCount()-1 is refused (logged).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
  const std::vector<Vec3>& positions() const { return positions_; }

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  std::vector<Vec3> positions_;
};

}  // namespace zd
