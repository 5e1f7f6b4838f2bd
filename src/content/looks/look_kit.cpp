/*
 * Stateless helpers for the look builders: results depend only on the arguments, and only
 * AddModelChild and Limb change anything, by adding to the scene or model they are given.
 */
#include "content/looks/look_kit.h"

#include "platform/scene.h"

namespace content::looks {

zd::Color Shade(zd::Color c, float k) {
  return {zd::Clamp01(c.r * k), zd::Clamp01(c.g * k), zd::Clamp01(c.b * k), c.a};
}

zd::Color Mix(zd::Color a, zd::Color b, float t) {
  return {zd::Lerp(a.r, b.r, t), zd::Lerp(a.g, b.g, t), zd::Lerp(a.b, b.b, t),
          zd::Lerp(a.a, b.a, t)};
}

zd::Model& AddModelChild(zd::GameObject& parent, const std::string& name, zd::Vec3 position) {
  zd::GameObject* child = parent.scene().CreateObject(name, &parent.transform);
  child->transform.localPosition = position;
  return *child->AddComponent<zd::Model>();
}

void Limb(zd::Model& m, zd::Vec3 a, zd::Vec3 b, float width, zd::Color c) {
  // The capsule is two units tall, so half the distance is its y scale: from z = 0 to z = 2 gives
  // scale 1, centred at 1.
  const zd::Vec3 d = b - a;
  zd::ModelPart& p =
      m.Add(zd::PrimitiveType::Capsule, (a + b) * 0.5f, {width, d.Length() * 0.5f, width}, c);
  // The capsule's axis is +y: turn +y onto d (+y to +z, then +z onto d).
  p.rotation = zd::Quat::LookRotation(d) * zd::Quat::Euler(90, 0, 0);
}

float Hash01(uint32_t a, uint32_t b) {
  uint32_t x = a * 0x9E3779B9U ^ (b + 0x7F4A7C15U + (a << 6) + (a >> 2));
  x ^= x >> 16;
  x *= 0x7FEB352DU;
  x ^= x >> 15;
  x *= 0x846CA68BU;
  x ^= x >> 16;
  // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

}  // namespace content::looks
