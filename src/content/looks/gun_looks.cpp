/*
 * Assembles a gun from primitives in two children of the given object: a turret mount in the gun's
 * own units and a gun body modelled small and then enlarged. BuildGunLook picks a builder function
 * by index; the builder adds its parts to the body's model and returns a Tip, which is scaled into
 * the pair of muzzle points handed to the caller. A Tip is written by hand beside the parts it
 * describes, so moving a barrel means changing the returned values too.
 */
#include "content/looks/gun_looks.h"

#include <algorithm>
#include <cmath>

#include "content/looks/look_kit.h"

namespace content {

namespace {

using looks::Ball;
using looks::Box;
using looks::Glow;
using looks::Rgb;
using looks::Rod;
using zd::Color;
using zd::Model;
using zd::Vec3;

constexpr Color kMetal = Rgb(112, 122, 142);
constexpr Color kMetalDark = Rgb(58, 62, 76);
constexpr Color kSteel = Rgb(176, 186, 204);
constexpr Color kWood = Rgb(146, 92, 48);
constexpr Color kGold = Rgb(236, 184, 60);
constexpr Color kBlasterBody = Rgb(226, 232, 244);
constexpr Color kBlasterGlow = Rgb(90, 220, 255);
constexpr Vec3 kAlongZ{90, 0, 0};  // a rod laid along the barrel

// A barrel `length` long ending at z = tip.
void Barrel(Model& m, float x, float y, float tip, float length, float width, Color c) {
  // A cylinder is placed by its centre, half a length behind the tip: the pistol's tip 0.62 and
  // length 0.3 give centre 0.47 and a barrel from 0.32 to 0.62, its rear sunk in the body box that
  // ends at 0.45.
  Rod(m, {x, y, tip - length * 0.5f}, width, length, c, kAlongZ);
}

// Returns the barrel tip (z) and the muzzles' half spacing (x).
struct Tip {
  // In the body's unscaled units. Bullets leave at x = -spread and +spread, so single-barrelled
  // guns also give a small spread to keep the two apart.
  float z, spread, y = 0;
};

Tip Pistol(Model& m) {
  Box(m, {0, 0.04f, 0.1f}, {0.2f, 0.2f, 0.7f}, kMetal);
  Barrel(m, 0, 0.02f, 0.62f, 0.3f, 0.11f, kMetalDark);
  Box(m, {0, -0.22f, -0.12f}, {0.16f, 0.4f, 0.2f}, kWood, {-18, 0, 0});
  Box(m, {0, -0.08f, 0.08f}, {0.04f, 0.12f, 0.14f}, kMetalDark);  // trigger guard
  return {0.62f, 0.04f};
}

Tip Revolver(Model& m) {
  Barrel(m, 0, 0.06f, 0.85f, 0.7f, 0.11f, kSteel);
  Rod(m, {0, 0.02f, 0.02f}, 0.3f, 0.24f, kSteel, kAlongZ);  // the drum
  Box(m, {0, 0.08f, -0.18f}, {0.16f, 0.18f, 0.24f}, kSteel);
  Box(m, {0, -0.22f, -0.26f}, {0.15f, 0.42f, 0.2f}, kWood, {-22, 0, 0});
  Box(m, {0, 0.14f, 0.8f}, {0.03f, 0.06f, 0.05f}, kMetalDark);  // front sight
  return {0.85f, 0.04f, 0.06f};
}

Tip Shotgun(Model& m) {
  // The offset 0.07 is also the returned spread, so each bullet leaves from its own barrel.
  for (float s : {-1.0f, 1.0f}) Barrel(m, 0.07f * s, 0.06f, 0.95f, 1.1f, 0.12f, kMetalDark);
  Box(m, {0, -0.08f, 0.4f}, {0.18f, 0.12f, 0.4f}, kWood);  // the pump
  Box(m, {0, 0.02f, -0.2f}, {0.22f, 0.22f, 0.4f}, kMetal);
  Box(m, {0, -0.06f, -0.62f}, {0.16f, 0.24f, 0.5f}, kWood, {-10, 0, 0});
  return {0.95f, 0.07f, 0.06f};
}

Tip Rifle(Model& m) {
  Barrel(m, 0, 0.04f, 1.05f, 1.0f, 0.08f, kMetalDark);
  Box(m, {0, 0, 0.05f}, {0.18f, 0.2f, 0.6f}, kWood);
  Box(m, {0, -0.04f, -0.55f}, {0.15f, 0.24f, 0.6f}, kWood, {-8, 0, 0});
  Rod(m, {0, 0.2f, 0.05f}, 0.11f, 0.5f, kMetalDark, kAlongZ);  // the scope
  Rod(m, {0, 0.2f, 0.31f}, 0.14f, 0.04f, kSteel, kAlongZ);
  Box(m, {0, -0.16f, -0.05f}, {0.08f, 0.18f, 0.1f}, kMetal);
  return {1.05f, 0.03f, 0.04f};
}

Tip Carbine(Model& m) {
  Barrel(m, 0, 0.05f, 0.8f, 0.6f, 0.09f, kMetalDark);
  Box(m, {0, 0.02f, 0.05f}, {0.2f, 0.24f, 0.55f}, kMetal);
  Box(m, {0, -0.26f, 0.12f}, {0.12f, 0.34f, 0.16f}, kMetalDark, {12, 0, 0});  // magazine
  Box(m, {0, -0.03f, -0.42f}, {0.06f, 0.2f, 0.36f}, kMetal);                  // wire stock
  Box(m, {0, 0.2f, 0.1f}, {0.06f, 0.06f, 0.3f}, kMetalDark);                  // carry rail
  return {0.8f, 0.04f, 0.05f};
}

Tip MachineGun(Model& m) {
  Rod(m, {0, 0.06f, 0.5f}, 0.22f, 0.55f, kMetal, kAlongZ);  // cooling jacket
  Barrel(m, 0, 0.06f, 1.1f, 0.5f, 0.09f, kMetalDark);
  Box(m, {0, 0.06f, -0.1f}, {0.3f, 0.3f, 0.55f}, kMetal);
  Box(m, {0.26f, 0.0f, -0.05f}, {0.22f, 0.22f, 0.3f}, Rgb(96, 104, 60));  // ammo box
  // The roll takes the sign of the side, so the legs mirror each other and spread outward towards
  // the ground.
  for (float s : {-1.0f, 1.0f})
    Rod(m, {0.12f * s, -0.14f, 0.62f}, 0.04f, 0.36f, kMetalDark, {0, 0, 25 * s});  // bipod
  Box(m, {0, -0.04f, -0.45f}, {0.12f, 0.22f, 0.22f}, kWood);
  return {1.1f, 0.04f, 0.06f};
}

Tip Minigun(Model& m) {
  constexpr int kBarrels = 6;
  for (int i = 0; i < kBarrels; ++i) {
    // Six barrels stand 60 degrees apart on a circle of radius 0.1. Numbers 0 and 3 land at x =
    // 0.1 and -0.1, y = 0.06, exactly where the returned Tip puts the muzzles.
    const float a = static_cast<float>(i) * 2 * zd::kPi / kBarrels;
    Barrel(m, 0.1f * std::cos(a), 0.06f + 0.1f * std::sin(a), 1.05f, 0.9f, 0.06f, kMetalDark);
  }
  for (float z : {0.3f, 0.9f}) Rod(m, {0, 0.06f, z}, 0.3f, 0.05f, kSteel, kAlongZ);
  Box(m, {0, 0.06f, -0.08f}, {0.34f, 0.34f, 0.4f}, kMetal);  // motor housing
  Box(m, {0, 0.3f, -0.1f}, {0.06f, 0.14f, 0.26f}, kGold);    // handle
  return {1.05f, 0.1f, 0.06f};
}

Tip Blaster(Model& m) {
  Box(m, {0, 0.04f, 0}, {0.26f, 0.26f, 0.7f}, kBlasterBody);
  Barrel(m, 0, 0.04f, 0.9f, 0.5f, 0.12f, kMetal);
  // Added directly because Rod returns nothing and the part is needed to set emissive. The y scale
  // is half the length: 0.025 gives a ring 0.05 long.
  for (float z : {0.5f, 0.66f, 0.82f})
    m.Add(zd::PrimitiveType::Cylinder, {0, 0.04f, z}, {0.2f, 0.025f, 0.2f}, kBlasterGlow, kAlongZ)
        .emissive = true;
  Glow(m, {0, 0.04f, 0.92f}, {0.12f, 0.12f, 0.12f}, kBlasterGlow);
  Glow(m, {0, 0.2f, -0.1f}, {0.12f, 0.12f, 0.2f}, kBlasterGlow);  // power cell
  Box(m, {0, -0.22f, -0.16f}, {0.14f, 0.36f, 0.18f}, Rgb(60, 70, 96), {-15, 0, 0});
  return {0.92f, 0.04f, 0.04f};
}

}  // namespace

GunLookParts BuildGunLook(zd::GameObject& gun, int index, float height) {
  // The index selects from the table below, so it must stay in range: -1 builds the pistol, 8 the
  // blaster.
  index = std::clamp(index, 0, kGunLooks - 1);
  // The turret: a post and a plate on the ground, a swivel under the gun.
  Model& mount = looks::AddModelChild(gun, "GunMount");
  mount.castsBlobShadow = true;
  mount.shadowRadius = 0.6f;
  // The post hangs from y = -0.25 to the ground: height 1 gives length 0.75, centre -0.625 and
  // foot at -1. The minimum keeps the length positive for heights of 0.25 and less.
  const float post = std::max(height - 0.25f, 0.05f);
  Rod(mount, {0, -height + 0.05f, 0}, 0.9f, 0.1f, kMetalDark);
  Rod(mount, {0, -0.25f - post * 0.5f, -0.05f}, 0.16f, post, kMetal);
  Ball(mount, {0, -0.22f, -0.05f}, {0.26f, 0.2f, 0.26f}, kGold);

  Model& body = looks::AddModelChild(gun, "GunBody");
  // Only the body is enlarged; the mount stays unscaled because height is measured in the gun's
  // units.
  body.transform().localScale = Vec3::One() * 2.4f;
  // The order defines the index. Raising kGunLooks without adding a builder here would leave a
  // null entry to be called.
  Tip (*build[kGunLooks])(Model&) = {Pistol,  Revolver,   Shotgun, Rifle,
                                     Carbine, MachineGun, Minigun, Blaster};
  const Tip tip = build[index](body);
  // The body sits unturned at the gun's origin, so scaling alone converts the tip: the minigun's z
  // 1.05, spread 0.1 and y 0.06 become z 2.52, x 0.24 either side and y 0.144.
  const float k = body.transform().localScale.x;
  return {Vec3{-tip.spread, tip.y, tip.z} * k, Vec3{tip.spread, tip.y, tip.z} * k};
}

}  // namespace content
