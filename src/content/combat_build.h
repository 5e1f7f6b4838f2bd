// Small builders shared by the combat templates: child objects, world-space bars and
// bursts of particles.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/ui/ui_types.h"

namespace zd {
class GameObject;
class Image;
class ParticleEffect;
class Scene;
}  // namespace zd

namespace content::combat_build {

inline constexpr zd::Color kGold{0.95f, 0.78f, 0.2f};
inline constexpr zd::Color kSteel{0.72f, 0.74f, 0.78f};
inline constexpr zd::Color kWood{0.55f, 0.36f, 0.2f};
inline constexpr zd::Color kFire{1.0f, 0.55f, 0.15f};
inline constexpr zd::Color kIce{0.65f, 0.85f, 1.0f, 0.55f};

zd::GameObject* Child(zd::Scene& scene, zd::GameObject& parent, const std::string& name,
                      zd::Vec3 localPosition = {});

// Puts a fill image (horizontal), `width` units across and facing -z, on a world canvas as
// the first child of `bar`. Returns the fill.
zd::Image* AddBarFill(zd::Scene& scene, zd::GameObject& bar, float width, zd::Color fill);

// A particle burst on the object.
zd::ParticleEffect* AddBurst(zd::GameObject& g, zd::Color color, int count, float speed,
                             float duration);

}  // namespace content::combat_build
