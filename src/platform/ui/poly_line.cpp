/*
 * Stores the points of a line and guards access by index. The count has to be set before points
 * are written one by one, since writing never grows the list.
 */
#include "platform/ui/poly_line.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"

namespace zd {

void PolyLine::SetPositionCount(int count) {
  if (count < 0) {
    Log::Error("line \"" + gameObject().name + "\": negative point count " + std::to_string(count));
    return;
  }
  // Points below the new count keep their positions.
  positions_.resize(static_cast<size_t>(count));
}

void PolyLine::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("line \"" + gameObject().name + "\": point " + std::to_string(index) +
               " outside 0.." + std::to_string(positionCount() - 1));
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vec3 PolyLine::GetPosition(int index) const {
  // Reading outside the list quietly gives a default point, while writing there logs an error.
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

void PolyLine::Describe(nlohmann::ordered_json& out) const {
  out["positionCount"] = positionCount();
}

}  // namespace zd
