/*
 * Appends primitive parts to a model, turning Euler degrees into the stored quaternion, and writes
 * a short JSON summary that leaves out the shadow and flash when they are off.
 */
#include "platform/model.h"

#include <nlohmann/json.hpp>

namespace zd {

const char* PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return "box";
    case PrimitiveType::Sphere:
      return "sphere";
    case PrimitiveType::Capsule:
      return "capsule";
    case PrimitiveType::Cylinder:
      return "cylinder";
    case PrimitiveType::Plane:
      return "plane";
    case PrimitiveType::Cone:
      return "cone";
  }
  return "?";
}

ModelPart& Model::Add(PrimitiveType type, Vec3 position, Vec3 scale, Color color,
                      Vec3 eulerDegrees) {
  ModelPart p;
  p.type = type;
  p.position = position;
  p.rotation = Quat::Euler(eulerDegrees);
  p.scale = scale;
  p.color = color;
  parts.push_back(p);
  // The reference points into the vector, so a later append that reallocates leaves it dangling;
  // finish with it first.
  return parts.back();
}

void Model::Describe(nlohmann::ordered_json& out) const {
  out["parts"] = parts.size();
  if (castsBlobShadow) out["castsBlobShadow"] = true;
  if (flash > 0) out["flash"] = flash;
}

}  // namespace zd
