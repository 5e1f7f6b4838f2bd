/*
 * Assembles the small pieces that the combat templates hang on their objects: a placed child, a
 * fill bar on a world-space canvas, and a particle burst.
 */
#include "content/combat_build.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/ui_image.h"

namespace content::combat_build {

namespace {
constexpr float kUnitsPerWorld = 100;  // canvas units in one world unit
}

zd::GameObject* Child(zd::Scene& scene, zd::GameObject& parent, const std::string& name,
                      zd::Vec3 localPosition) {
  zd::GameObject* g = scene.CreateObject(name, &parent.transform);
  g->transform.localPosition = localPosition;
  return g;
}

zd::Image* AddBarFill(zd::Scene& scene, zd::GameObject& bar, float width, zd::Color fill) {
  zd::GameObject* canvasObj = Child(scene, bar, "fill", {0, 0, -0.04f});
  // The melee hero parts look for an existing fill at child index 0, so it has to come first.
  canvasObj->transform.SetAsFirstSibling();
  auto* canvas = canvasObj->AddComponent<zd::Canvas>();
  canvas->worldSpace = true;
  // A bar 0.86 wide gets an 86 by 10 canvas, which the 1/100 scale below brings back to 0.86 by
  // 0.1.
  canvas->worldSize = {width * kUnitsPerWorld, 0.1f * kUnitsPerWorld};
  canvasObj->transform.localScale = zd::Vec3::One() * (1 / kUnitsPerWorld);
  auto* image = canvasObj->AddComponent<zd::Image>();
  image->color = fill;
  image->fillMethod = zd::FillMethod::Horizontal;
  image->raycastTarget = false;
  return image;
}

zd::ParticleEffect* AddBurst(zd::GameObject& g, zd::Color color, int count, float speed,
                             float duration) {
  auto* fx = g.AddComponent<zd::ParticleEffect>();
  fx->duration = duration;
  fx->burstCount = count;
  // No steady stream: the particles come from the burst alone and live as long as the effect.
  fx->emissionRate = 0;
  fx->startLifetime = duration;
  fx->startSpeed = speed;
  fx->startSize = 0.2f;
  fx->startColor = color;
  fx->gravityModifier = 0.4f;
  fx->shapeRadius = 0.3f;
  return fx;
}

}  // namespace content::combat_build
