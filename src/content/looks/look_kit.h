// Small helpers the look builders share: colour arithmetic, child objects with a model,
// and a position hash for scenery that must look scattered but be the same every run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/game_object.h"
#include "platform/model.h"
#include "platform/ui/ui_types.h"

namespace content::looks {

constexpr zd::Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f};
}

// Scales the colour (k > 1 brightens), clamped to 0..1; alpha stays.
zd::Color Shade(zd::Color c, float k);
zd::Color Mix(zd::Color a, zd::Color b, float t);

// A child object of `parent` named `name` at `position` with a fresh Model on it.
zd::Model& AddModelChild(zd::GameObject& parent, const std::string& name, zd::Vec3 position = {});

// Uniform 0..1 from two integers: scenery placement without the game's random source
// (building a look must not change the game's random sequence).
float Hash01(uint32_t a, uint32_t b);

// Shorthands for the common parts. Rotations are Euler degrees.
inline void Box(zd::Model& m, zd::Vec3 p, zd::Vec3 s, zd::Color c, zd::Vec3 euler = {}) {
  m.Add(zd::PrimitiveType::Box, p, s, c, euler);
}
inline void Ball(zd::Model& m, zd::Vec3 p, zd::Vec3 s, zd::Color c) {
  m.Add(zd::PrimitiveType::Sphere, p, s, c);
}
// A capsule `height` long (caps included) and `width` across, along y before turning.
inline void Pill(zd::Model& m, zd::Vec3 p, float width, float height, zd::Color c,
                 zd::Vec3 euler = {}) {
  m.Add(zd::PrimitiveType::Capsule, p, {width, height * 0.5f, width}, c, euler);
}
// A cylinder `height` long and `width` across, along y before turning.
inline void Rod(zd::Model& m, zd::Vec3 p, float width, float height, zd::Color c,
                zd::Vec3 euler = {}) {
  m.Add(zd::PrimitiveType::Cylinder, p, {width, height * 0.5f, width}, c, euler);
}
// A cone `height` tall with a base `width` across, tip up before turning.
inline void Spike(zd::Model& m, zd::Vec3 p, float width, float height, zd::Color c,
                  zd::Vec3 euler = {}) {
  m.Add(zd::PrimitiveType::Cone, p, {width, height, width}, c, euler);
}
// A capsule from a to b (legs of spiders and beetles).
void Limb(zd::Model& m, zd::Vec3 a, zd::Vec3 b, float width, zd::Color c);

// Unlit parts: eyes, gems, glowing orbs.
inline void Glow(zd::Model& m, zd::Vec3 p, zd::Vec3 s, zd::Color c) {
  m.Add(zd::PrimitiveType::Sphere, p, s, c).emissive = true;
}

}  // namespace content::looks
