/*
 * Picks the environment that applies to a scene, searching root by root, and reports its fog as
 * JSON.
 */
#include "platform/render_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace zd {

const Environment& RenderSettings::Current(const Scene& scene) {
  static const Environment defaults;
  for (const Transform* root : scene.RootTransforms())
    for (RenderSettings* s : root->gameObject().GetComponentsInChildren<RenderSettings>())
      if (s->isActiveAndEnabled()) return s->environment;
  return defaults;
}

void RenderSettings::Describe(nlohmann::ordered_json& out) const {
  // Rounding in double drops the float's noise: 0.72f is about 0.72000003, which gives 720 / 1000
  // = 0.72.
  auto round3 = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
  const Color& f = environment.fogColor;
  out["fog"] = environment.fog;
  out["fogColor"] = {round3(f.r), round3(f.g), round3(f.b)};
}

}  // namespace zd
