/*
 * Builds the scenery of a level from primitives: the barrier wall, the road, and the ground with
 * its trees, rocks and other pieces. An index, clamped to the valid range, picks a palette, a mix
 * of scenery and the lighting. Variation comes from Hash01 fed with piece numbers and fixed seeds
 * instead of a running random generator, so no state is shared between calls. The builders do not
 * depend on each other and may be called in any order, but the flat layers rely on small height
 * steps agreed between the ground and the road.
 */
#include "content/looks/world_looks.h"

#include <algorithm>
#include <cmath>

#include "content/looks/look_kit.h"
#include "platform/scene.h"

namespace content {

namespace {

using looks::Ball;
using looks::Box;
using looks::Hash01;
using looks::Pill;
using looks::Rgb;
using looks::Rod;
using looks::Shade;
using looks::Spike;
using zd::Color;
using zd::Model;
using zd::Vec3;

// The rows in PaletteOf are filled by position, so a field added or moved here means editing every
// row.
struct Palette {
  Color ground, groundPatch, road, roadEdge, curb, stone;
  Color sky;
};

const Palette& PaletteOf(int index) {
  static const Palette kPalettes[kEnvironmentLooks] = {
      // meadow
      {Rgb(108, 172, 80), Rgb(92, 156, 70), Rgb(196, 160, 112), Rgb(170, 134, 92),
       Rgb(170, 170, 160), Rgb(150, 146, 140), Rgb(112, 178, 238)},
      // desert
      {Rgb(228, 198, 134), Rgb(214, 180, 116), Rgb(206, 170, 120), Rgb(184, 146, 100),
       Rgb(196, 150, 110), Rgb(176, 120, 84), Rgb(140, 190, 236)},
      // snowfield
      {Rgb(236, 242, 250), Rgb(220, 230, 244), Rgb(150, 150, 160), Rgb(128, 128, 140),
       Rgb(176, 186, 200), Rgb(130, 140, 156), Rgb(166, 194, 228)},
  };
  // Clamping makes an index out of range fall back to the nearest palette instead of reading past
  // the table.
  return kPalettes[std::clamp(index, 0, kEnvironmentLooks - 1)];
}

// [SECTION] scenery pieces, each standing on y = 0 at p

void Tree(Model& m, Vec3 p, float size, float tint) {
  Rod(m, p + Vec3{0, 0.6f, 0} * size, 0.22f * size, 1.2f * size, Rgb(112, 76, 44));
  // A tint of 0 darkens the leaves to 0.85 and a tint of 1 brightens them to 1.15, so neighbouring
  // trees differ.
  const Color leaf = Shade(Rgb(60, 140, 60), 0.85f + 0.3f * tint);
  Ball(m, p + Vec3{0, 1.65f, 0} * size, Vec3{1.5f, 1.3f, 1.5f} * size, leaf);
  Ball(m, p + Vec3{0.35f, 2.2f, 0.1f} * size, Vec3{0.95f, 0.85f, 0.95f} * size, Shade(leaf, 1.12f));
}

void Bush(Model& m, Vec3 p, float size) {
  Ball(m, p + Vec3{0, 0.3f, 0} * size, Vec3{0.9f, 0.6f, 0.8f} * size, Rgb(74, 150, 66));
  Ball(m, p + Vec3{0.12f, 0.4f, 0.05f} * size, Vec3{0.12f, 0.12f, 0.12f} * size, Rgb(240, 90, 110));
}

void Rock(Model& m, Vec3 p, float size, Color c, float turn) {
  Ball(m, p + Vec3{0, 0.25f, 0} * size, Vec3{1.1f, 0.7f, 0.9f} * size, c);
  Box(m, p + Vec3{0.25f, 0.2f, 0.1f} * size, Vec3{0.6f, 0.5f, 0.55f} * size, Shade(c, 0.9f),
      {8, turn, 12});
}

void Cactus(Model& m, Vec3 p, float size) {
  const Color green = Rgb(76, 150, 84);
  Pill(m, p + Vec3{0, 0.9f, 0} * size, 0.42f * size, 1.8f * size, green);
  Pill(m, p + Vec3{0.36f, 1.0f, 0} * size, 0.24f * size, 0.7f * size, green);
  Pill(m, p + Vec3{0.22f, 0.78f, 0} * size, 0.22f * size, 0.4f * size, green, {0, 0, 90});
  Pill(m, p + Vec3{-0.32f, 1.25f, 0} * size, 0.22f * size, 0.55f * size, green);
}

void Mesa(Model& m, Vec3 p, float size, float turn) {
  const Color rock = Rgb(196, 124, 84);
  Box(m, p + Vec3{0, 1.0f, 0} * size, Vec3{3.0f, 2.0f, 2.4f} * size, rock, {0, turn, 0});
  Box(m, p + Vec3{0, 2.2f, 0} * size, Vec3{2.4f, 0.4f, 1.9f} * size, Shade(rock, 1.1f),
      {0, turn, 0});
}

void Pine(Model& m, Vec3 p, float size, float tint) {
  Rod(m, p + Vec3{0, 0.4f, 0} * size, 0.22f * size, 0.8f * size, Rgb(100, 70, 44));
  const Color needles = Shade(Rgb(46, 104, 70), 0.85f + 0.3f * tint);
  const Color snow = Rgb(244, 248, 255);
  for (int i = 0; i < 3; ++i) {
    // The three tiers shrink to 1, 0.76 and 0.52 of the lowest one's width. They rise by 0.75
    // while each cone is 1.2 tall, so they overlap and hide the trunk between them.
    const float k = 1 - 0.24f * static_cast<float>(i);
    const float y = 1.0f + 0.75f * static_cast<float>(i);
    Spike(m, p + Vec3{0, y, 0} * size, 1.6f * k * size, 1.2f * size, needles);
    Spike(m, p + Vec3{0, y + 0.38f, 0} * size, 0.8f * k * size, 0.45f * size, snow);
  }
}

void Meadow(Model& m, int i, Vec3 p, float r) {
  // The order of the tests matters: piece 14 meets both conditions and becomes a rock. Every 15
  // pieces give 3 rocks, 4 bushes and 8 trees.
  if (i % 5 == 4) {
    Rock(m, p, 0.6f + 0.6f * r, Rgb(150, 150, 146), 40 * r);
  } else if (i % 3 == 2) {
    Bush(m, p, 0.8f + 0.6f * r);
  } else {
    Tree(m, p, 1.0f + 0.5f * r, r);
  }
}

void Desert(Model& m, int i, Vec3 p, float r) {
  if (i % 6 == 5) {
    // Moves the mesa 4 further from the road. At r = 1 its corners reach about 3.5 from its
    // centre, so one placed at 7.5 would overlap the road's edge at 5, while from 11.5 it stops
    // near 8.
    Mesa(m, p + Vec3{p.x > 0 ? 4.0f : -4.0f, 0, 0}, 1.0f + 0.8f * r, 90 * r);
  } else if (i % 3 == 1) {
    Rock(m, p, 0.5f + 0.7f * r, Rgb(188, 132, 92), 60 * r);
  } else {
    Cactus(m, p, 0.8f + 0.6f * r);
  }
}

void Snowfield(Model& m, int i, Vec3 p, float r) {
  if (i % 5 == 3) {
    Rock(m, p, 0.6f + 0.6f * r, Rgb(176, 200, 226), 50 * r);
  } else {
    Pine(m, p, 1.0f + 0.6f * r, r);
  }
}

}  // namespace

void BuildBarrierLook(zd::GameObject& wall) {
  constexpr float kWidth = kBarrierLookWidth, kBrick = 0.78f, kCourse = 0.38f, kDepth = 0.8f;
  const Color brick = Rgb(178, 94, 64), mortar = Rgb(96, 82, 76), capstone = Rgb(168, 160, 150);
  Model& m = looks::AddModelChild(wall, "BarrierBricks");
  // The mortar core is 0.1 shallower than the bricks, so they stand out by 0.05 in front and
  // behind and the joints look recessed.
  Box(m, {0, 0.57f, 0}, {kWidth - 0.1f, 1.12f, kDepth - 0.1f}, mortar);
  for (int course = 0; course < 3; ++course) {
    const float y = kCourse * (static_cast<float>(course) + 0.5f);
    // Odd courses move by half a brick so that the vertical joints do not line up from one course
    // to the next.
    const float shift = course % 2 ? kBrick * 0.5f : 0;
    // In a shifted course the first centre lies exactly on the wall's left edge, and the clipping
    // below leaves its right half. Stopping while x is inside the right edge keeps at least half a
    // brick there too, so no sliver or negative width appears.
    for (float x = -kWidth * 0.5f + kBrick * 0.5f - shift; x < kWidth * 0.5f; x += kBrick) {
      // Half bricks at the ends keep the wall's edge straight.
      const float lo = std::max(x - kBrick * 0.5f, -kWidth * 0.5f);
      const float hi = std::min(x + kBrick * 0.5f, kWidth * 0.5f);
      // Adding 100 keeps the seed from going negative for x down to -10; converting a negative
      // float to unsigned is undefined, so a much wider wall would need a larger offset.
      const float k =
          0.88f + 0.2f * Hash01(static_cast<uint32_t>(course), static_cast<uint32_t>(x * 10 + 100));
      Box(m, {(lo + hi) * 0.5f, y, 0}, {hi - lo - 0.05f, kCourse - 0.05f, kDepth}, Shade(brick, k));
    }
  }
  // The three courses end at 1.14, and this slab spans 1.13 to 1.23, covering the top joint.
  Box(m, {0, 1.18f, 0}, {kWidth, 0.1f, kDepth + 0.1f}, capstone);
  for (int i = 0; i < 9; ++i) {
    // Spreads nine blocks evenly, with the first and last centred 0.5 in from the ends. At 1.39
    // with a height of 0.32 they stand exactly on the slab's top at 1.23.
    const float x = -kWidth * 0.5f + 0.5f + static_cast<float>(i) * (kWidth - 1.0f) / 8;
    Box(m, {x, 1.39f, 0}, {0.62f, 0.32f, kDepth}, Shade(capstone, 0.95f));
  }
}

void BuildRoadLook(zd::GameObject& road, int environment) {
  const Palette& pal = PaletteOf(environment);
  constexpr float kWidth = 10, kLength = 44;
  Model& m = looks::AddModelChild(road, "RoadSurface");
  // The surface runs from z = 0 to 44. It lies at 0.01, above the ground at 0 and its patches at
  // 0.005, and the worn strips at 0.015 come above it; equal heights would make the planes
  // flicker.
  m.Add(zd::PrimitiveType::Plane, {0, 0.01f, kLength * 0.5f}, {kWidth, 1, kLength}, pal.road);
  for (float x : {-2.2f, 2.2f})
    m.Add(zd::PrimitiveType::Plane, {x, 0.015f, kLength * 0.5f}, {0.7f, 1, kLength}, pal.roadEdge);
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 20; ++i) {
      // Twenty steps of 2.2 fill the length of 44, and blocks 2.0 long leave gaps of 0.2. Changing
      // kLength means changing the count as well.
      const float z = 1.1f + 2.2f * static_cast<float>(i);
      // A different seed for each side keeps the two curbs from showing the same pattern of
      // shades.
      const float k = 0.9f + 0.2f * Hash01(static_cast<uint32_t>(i), side > 0 ? 7u : 11u);
      Box(m, {side * (kWidth * 0.5f + 0.2f), 0.12f, z}, {0.4f, 0.24f, 2.0f}, Shade(pal.curb, k));
    }
  for (int i = 0; i < 14; ++i) {
    // The seeds 3, 5 and 9 give x, z and size separate values; sharing one seed would line the
    // stones up along a diagonal.
    const float x = (Hash01(static_cast<uint32_t>(i), 3) - 0.5f) * (kWidth - 1.5f);
    const float z = 2 + Hash01(static_cast<uint32_t>(i), 5) * (kLength - 4);
    const float s = 0.2f + 0.25f * Hash01(static_cast<uint32_t>(i), 9);
    Ball(m, {x, 0.02f, z}, {s, s * 0.35f, s * 0.8f}, pal.stone);
  }
}

void BuildEnvironmentLook(zd::GameObject& world, int index) {
  // PaletteOf clamps its own copy, but the index also feeds the hash seeds and the switch below,
  // so it has to be clamped here too.
  index = std::clamp(index, 0, kEnvironmentLooks - 1);
  const Palette& pal = PaletteOf(index);
  auto* settings = world.AddComponent<zd::RenderSettings>();
  settings->environment = EnvironmentLighting(index);

  Model& ground = looks::AddModelChild(world, "Ground");
  ground.Add(zd::PrimitiveType::Plane, {0, 0, 30}, {80, 1, 120}, pal.ground);
  for (int i = 0; i < 10; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    // Patches start 9 from the centre line, and the ground plane extends 40 to each side.
    const float x =
        side * (9 + 20 * Hash01(static_cast<uint32_t>(index), static_cast<uint32_t>(i)));
    const float z = -8 + 70 * Hash01(static_cast<uint32_t>(i), static_cast<uint32_t>(index + 40));
    const float s = 4 + 6 * Hash01(static_cast<uint32_t>(i), 77);
    ground.Add(zd::PrimitiveType::Plane, {x, 0.005f, z}, {s, 1, s * 1.4f}, pal.groundPatch);
  }

  Model& scenery = looks::AddModelChild(world, "Scenery");
  constexpr int kPieces = 44;
  for (int i = 0; i < kPieces; ++i) {
    const auto u = static_cast<uint32_t>(i);
    const float side = i % 2 ? 1.0f : -1.0f;
    // One value sets both the size and the tint or turn of a piece, so larger trees are also
    // brighter.
    const float r = Hash01(u, static_cast<uint32_t>(index) * 31 + 1);
    // Denser close to the road, thinning out towards the field's edge.
    const float across = 7.5f + 24 * Hash01(u, 101) * Hash01(u, 103);
    // Depth and size depend on the environment while the distance from the road does not, so the
    // three fields share their sideways spread but differ along the road.
    const float along = -12 + 90 * Hash01(u, static_cast<uint32_t>(index) * 17 + 5);
    const Vec3 p{side * across, 0, along};
    switch (index) {
      case 0:
        Meadow(scenery, i, p, r);
        break;
      case 1:
        Desert(scenery, i, p, r);
        break;
      default:
        Snowfield(scenery, i, p, r);
        break;
    }
  }
}

// Returns a complete set by value; fields a case does not assign keep the defaults of
// zd::Environment, such as the shadow opacity in the desert.
zd::Environment EnvironmentLighting(int index) {
  zd::Environment e;
  switch (std::clamp(index, 0, kEnvironmentLooks - 1)) {
    case 0:
      break;  // the defaults are the meadow's
    case 1:
      e.lightColor = {1.0f, 0.92f, 0.78f};
      e.lightIntensity = 0.95f;
      e.ambientColor = {0.66f, 0.62f, 0.58f};
      e.ambientGroundColor = {0.55f, 0.45f, 0.34f};
      e.fogColor = {0.94f, 0.84f, 0.66f};
      e.fogStart = 22;
      e.fogEnd = 75;
      break;
    default:
      e.lightColor = {0.95f, 0.97f, 1.0f};
      e.lightIntensity = 0.8f;
      e.ambientColor = {0.66f, 0.72f, 0.84f};
      e.ambientGroundColor = {0.62f, 0.64f, 0.70f};
      e.fogColor = {0.84f, 0.89f, 0.95f};
      e.fogStart = 18;
      e.fogEnd = 70;
      e.shadowOpacity = 0.3f;
      break;
  }
  return e;
}

// The sky colour lives in the palette and is not part of EnvironmentLighting, so the caller has to
// fetch and apply it separately.
zd::Color EnvironmentSkyColor(int index) { return PaletteOf(index).sky; }

}  // namespace content
