// A model built of primitive parts with flat colours: what the renderer draws for an
// object. Content and game code fill `parts` while building the object; the parts sit in
// the object's local frame and follow its transform.
//
// Unit shapes, centred on the part's origin: box 1 x 1 x 1; sphere 1 across; capsule and
// cylinder 1 across and 2 high along y; cone 1 across its base at y -0.5, tip at y 0.5;
// plane 1 x 1 in x and z, facing +y.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/block_pool.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/ui_types.h"

namespace zd {

enum class PrimitiveType : uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Cone };
inline constexpr int kPrimitiveTypeCount = 6;
const char* PrimitiveTypeName(PrimitiveType type);

struct ModelPart {
  PrimitiveType type = PrimitiveType::Box;
  Vec3 position;  // in the object's frame
  Quat rotation;
  Vec3 scale = Vec3::One();
  Color color;  // alpha below 1 draws it see-through
  // Unlit: shows its own colour at full strength (eyes, sparks, lamps).
  bool emissive = false;
};

class Model : public Component {
 public:
  std::vector<ModelPart, BlockPoolAllocator<ModelPart>> parts;
  // A soft dark disc on the ground below the object (characters).
  bool castsBlobShadow = false;
  float shadowRadius = 0.5f;  // world units at scale 1
  // Multiplies every part's colour.
  Color tint = Color::White();
  // 0..1: blends every part toward flashColor (the hurt flash); game code sets and fades it.
  float flash = 0;
  Color flashColor = Color::White();

  // Appends a part and returns it for further settings (emissive). Rotation in degrees.
  ModelPart& Add(PrimitiveType type, Vec3 position, Vec3 scale, Color color,
                 Vec3 eulerDegrees = {});
  ModelPart& AddBox(Vec3 position, Vec3 scale, Color color) {
    return Add(PrimitiveType::Box, position, scale, color);
  }
  ModelPart& AddSphere(Vec3 position, float diameter, Color color) {
    return Add(PrimitiveType::Sphere, position, Vec3::One() * diameter, color);
  }

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace zd
