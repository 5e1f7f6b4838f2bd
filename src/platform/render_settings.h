// The look of a scene's world: the sun, the ambient light, fog and the ground the blob
// shadows lie on. A scene puts a RenderSettings on an object (its environment); the
// renderer uses the first active one, or the defaults below when there is none. The view
// is cleared to the main camera's backgroundColor; the sky fades from it into fogColor
// towards the horizon.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/ui_types.h"

namespace zd {

class Scene;

struct Environment {
  // The direction the sunlight travels (need not be unit length).
  Vec3 lightDirection{-0.35f, -1.0f, 0.45f};
  Color lightColor{1.0f, 0.96f, 0.88f};
  float lightIntensity = 0.72f;
  // Ambient light from above and from below; normals in between blend the two.
  Color ambientColor{0.52f, 0.56f, 0.66f};
  Color ambientGroundColor{0.38f, 0.34f, 0.32f};

  bool fog = true;
  Color fogColor{0.72f, 0.84f, 0.95f};
  // Distances from the camera where fog begins and where it hides everything.
  float fogStart = 25;
  float fogEnd = 80;

  // Height of the ground under blob shadows, and how dark they are right below a model.
  float shadowGroundHeight = 0;
  float shadowOpacity = 0.4f;
};

class RenderSettings : public Component {
 public:
  Environment environment;

  // The environment of the first active, enabled settings of the scene, or the defaults.
  static const Environment& Current(const Scene& scene);

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace zd
