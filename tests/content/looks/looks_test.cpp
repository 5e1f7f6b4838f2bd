// The look library: heroes by kind and level, monsters by kind with the named and tagged
// parts the game's hit tests use, the field's pieces, and that building them leaves the
// game's random sequence alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "content/looks/gun_looks.h"
#include "content/looks/hero_looks.h"
#include "content/looks/monster_looks.h"
#include "content/looks/world_looks.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/render_settings.h"
#include "platform/ui/ui_text.h"
#include "ui/face_camera.h"

namespace content {
namespace {

using zd::GameObject;
using zd::Model;
using zd::ModelPart;
using zd::PrimitiveType;
using zd::Vec3;

// Lowest and highest world y of a part: the corners of its unit shape's box, placed.
std::pair<float, float> Span(const Model& m, const ModelPart& p) {
  // Part values are local to their model, so the model's own placement is applied last; parents'
  // scales count too, which makes the result comparable with heights above the ground.
  const zd::Mat4 world =
      m.transform().localToWorldMatrix() * zd::Mat4::TRS(p.position, p.rotation, p.scale);
  // Half the unit shape's height: capsules and cylinders are 2 tall, a plane is flat, the rest are
  // 1 tall. A cylinder scaled to 0.4 in y therefore spans 0.8.
  const float hy = (p.type == PrimitiveType::Capsule || p.type == PrimitiveType::Cylinder) ? 1
                   : p.type == PrimitiveType::Plane                                        ? 0
                                                                                           : 0.5f;
  float lo = 1e9f, hi = -1e9f;
  // All eight corners are tried because a rotated part can have any of them lowest. For a tilted
  // round shape the box reaches past the surface, so the span is an outer bound.
  for (float x : {-0.5f, 0.5f})
    for (float y : {-hy, hy})
      for (float z : {-0.5f, 0.5f}) {
        const float wy = world.MultiplyPoint({x, y, z}).y;
        lo = std::min(lo, wy);
        hi = std::max(hi, wy);
      }
  return {lo, hi};
}

// The pointers are borrowed from the object tree; use the list before the object is destroyed.
std::vector<const Model*> ModelsUnder(const GameObject& g) {
  std::vector<const Model*> out;
  for (Model* m : g.GetComponentsInChildren<Model>(true)) out.push_back(m);
  return out;
}

// Compares red, green and blue within 1e-4 and ignores alpha.
bool Same(zd::Color a, zd::Color b) {
  return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f &&
         std::fabs(a.b - b.b) < 1e-4f;
}

// Each test gets a new fixture, so its engine, scene and random sequence start afresh and objects
// left in the scene do not reach the next test.
class LooksTest : public ::testing::Test {
 protected:
  GameObject* Root(const std::string& name) { return engine.scene.CreateObject(name); }
  zd::Engine engine;
};

// [SECTION] heroes

TEST_F(LooksTest, HeroesShowKindAndLevel) {
  // Starts at 0 for each kind, so level 1 only has to be taller than nothing; every later level
  // must be strictly taller than the one before it of the same kind.
  float lastHeight[3] = {0, 0, 0};
  for (int kind = 0; kind < 3; ++kind)
    for (int level = 1; level <= 10; ++level) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " level " << level);
      GameObject* hero = Root("hero");
      const HeroLookParts parts = BuildHeroLook(*hero, kind, level);
      ASSERT_TRUE(parts.body && parts.weapon);
      EXPECT_EQ(parts.body->name, "HeroBody");
      // The weapon hangs directly on the body, so it follows whatever the body's transform does,
      // its scale included.
      EXPECT_EQ(parts.weapon->transform.parent(), &parts.body->transform);
      const Model* body = parts.body->GetComponent<Model>();
      ASSERT_TRUE(body);
      EXPECT_TRUE(body->castsBlobShadow);
      EXPECT_FALSE(parts.weapon->GetComponent<Model>()->parts.empty());
      // The level's number on a badge above the head, turned to the camera.
      const zd::Transform* badge = parts.body->transform.Find("LevelBadge");
      ASSERT_TRUE(badge);
      EXPECT_TRUE(badge->gameObject().GetComponent<game::FaceCamera>());
      const auto* number = badge->gameObject().GetComponentInChildren<zd::Text>(true);
      ASSERT_TRUE(number);
      EXPECT_EQ(number->text, std::to_string(level));
      // Its own colour and the level's trim both show.
      bool own = false, trim = false;
      // Only the body's own model is measured. The weapon has a model of its own, so a raised
      // weapon does not add to the hero's height.
      float top = 0, bottom = 1e9f;
      for (const ModelPart& p : body->parts) {
        own = own || Same(p.color, HeroKindColor(kind));
        trim = trim || Same(p.color, HeroTrimColor(level));
        auto [lo, hi] = Span(*body, p);
        top = std::max(top, hi);
        bottom = std::min(bottom, lo);
      }
      EXPECT_TRUE(own);
      EXPECT_TRUE(trim);
      EXPECT_NEAR(bottom, 0, 0.03f);  // feet on the ground
      EXPECT_NEAR(top, HeroLookHeight(kind, level), 0.05f);
      // The badge's position is in the body's units; the body's scale turns it into a height
      // comparable with HeroLookHeight. At scale 1.2 a local y of 2 counts as 2.4.
      const float badgeAt = badge->localPosition.y * parts.body->transform.localScale.y;
      EXPECT_GT(badgeAt, HeroLookHeight(kind, level) + 0.15f);  // clear of the head
      // Two heights are in play: HeroLookHeight ends at the top of the body, while the returned
      // height also takes in the badge.
      EXPECT_GT(parts.height, badgeAt);
      EXPECT_GT(HeroLookHeight(kind, level), lastHeight[kind]);  // and it grows
      lastHeight[kind] = HeroLookHeight(kind, level);
      engine.scene.DestroyImmediate(hero);
    }
  // The kinds are told apart by colour as well as shape.
  EXPECT_FALSE(Same(HeroKindColor(0), HeroKindColor(1)));
  EXPECT_FALSE(Same(HeroKindColor(1), HeroKindColor(2)));
  // Only the two ends of the level range must differ in trim; neighbouring levels may share a
  // colour.
  EXPECT_FALSE(Same(HeroTrimColor(1), HeroTrimColor(10)));
}

// Kind 9 is taken as 2, level 0 as 1 and level 99 as 10. Equal part counts and equal heights stand
// as the evidence, and each look is built on a root of its own.
TEST_F(LooksTest, HeroArgumentsOutOfRangeAreClamped) {
  GameObject* a = Root("a");
  GameObject* b = Root("b");
  BuildHeroLook(*a, 9, 0);
  BuildHeroLook(*b, 2, 1);
  const Model* ma = a->transform.Find("HeroBody")->gameObject().GetComponent<Model>();
  const Model* mb = b->transform.Find("HeroBody")->gameObject().GetComponent<Model>();
  ASSERT_EQ(ma->parts.size(), mb->parts.size());
  GameObject* c = Root("c");
  EXPECT_FLOAT_EQ(BuildHeroLook(*c, 0, 99).height, BuildHeroLook(*Root("d"), 0, 10).height);
}

// [SECTION] monsters

TEST_F(LooksTest, MonstersCarryTheirTaggedPartsAndBossesTheCrown) {
  // One entry per ordinary monster: its part count and the coarse colour of its body. A repeated
  // entry is dropped by the set, which the size check at the end notices.
  std::set<std::tuple<size_t, int, int, int>> signatures;
  for (int kind = 0; kind < kMonsterLookKinds; ++kind)
    for (bool boss : {false, true}) {
      SCOPED_TRACE(::testing::Message() << MonsterLookName(kind) << (boss ? " boss" : ""));
      GameObject* m = Root("monster");
      const MonsterLookParts parts = BuildMonsterLook(*m, kind, boss);
      ASSERT_TRUE(parts.body && parts.head && parts.crown);
      EXPECT_EQ(parts.body->name, "animalsBody");
      EXPECT_EQ(parts.body->tag, "animalsBody");
      EXPECT_EQ(parts.head->tag, "animalsHead");
      EXPECT_EQ(parts.crown->name, "boosCrown");
      // The crown is built for every monster and merely switched on for a boss, so code may rely
      // on the handle in both cases.
      EXPECT_EQ(parts.crown->activeSelf(), boss);
      const bool shielded = kind == 5 || kind == 10;
      // Kinds 5 and 10 carry a shield; for the others the handle must be empty, so callers have to
      // test it before use.
      EXPECT_EQ(static_cast<bool>(parts.shield), shielded);
      if (shielded) {
        EXPECT_EQ(parts.shield->tag, "animalShield");
      }
      // The height depends on the kind alone: the same value is expected with and without the boss
      // flag.
      EXPECT_FLOAT_EQ(MonsterLookHeight(kind), parts.height);
      // The hit points sit inside the monster, above its feet.
      EXPECT_GT(parts.body->transform.position().y, 0.1f);
      // The head may sit up to 0.1 below the body's centre, which leaves room for low builds: with
      // the body at 0.5 the head must be above 0.4.
      EXPECT_GT(parts.head->transform.position().y, parts.body->transform.position().y - 0.1f);
      EXPECT_LT(parts.head->transform.position().y, parts.height);
      // One shadow at the feet.
      int shadows = 0;
      float bottom = 1e9f;
      size_t partCount = 0;
      for (const Model* model : ModelsUnder(*m)) {
        shadows += model->castsBlobShadow ? 1 : 0;
        // The shadow is counted before this skip, so a crown casting one would still fail the
        // check. Its parts stay out of the lowest point and the part count.
        if (&model->gameObject() == parts.crown.Get()) continue;
        partCount += model->parts.size();
        for (const ModelPart& p : model->parts) bottom = std::min(bottom, Span(*model, p).first);
      }
      EXPECT_EQ(shadows, 1);
      EXPECT_GT(bottom, -0.05f);                    // nothing sinks into the ground
      EXPECT_LT(bottom, kind == 8 ? 0.4f : 0.06f);  // standing on it (the ghost floats)
      const zd::Color c = parts.body->GetComponent<Model>()->parts[0].color;
      // Colours fall into steps of 0.05: 0.62 and 0.64 both give 12. Two kinds must differ in part
      // count or by a step in some channel. Bosses are left out, since the expected size is one
      // entry per kind.
      if (!boss)
        signatures.insert({partCount, static_cast<int>(c.r * 20), static_cast<int>(c.g * 20),
                           static_cast<int>(c.b * 20)});
      engine.scene.DestroyImmediate(m);
    }
  EXPECT_EQ(signatures.size(), static_cast<size_t>(kMonsterLookKinds));  // no two alike
  EXPECT_STREQ(MonsterLookName(99), MonsterLookName(kMonsterLookKinds - 1));
}

// [SECTION] guns

// Every gun of the shop has a look of its own on a post down to the ground, and its
// bullets leave from the front of its barrel, not from inside the body or the post.
TEST_F(LooksTest, GunsStandOnTheirPostAndFireFromTheBarrelsTip) {
  // The gun's root stays where it was created and the post reaches down from it, so the ground is
  // expected at y -0.8 and not at 0.
  constexpr float kHeight = 0.8f;
  std::set<std::pair<size_t, int>> signatures;
  for (int gun = 0; gun < kGunLooks; ++gun) {
    SCOPED_TRACE(::testing::Message() << "gun " << gun);
    GameObject* g = Root("gun");
    const GunLookParts parts = BuildGunLook(*g, gun, kHeight);
    const zd::Transform* body = g->transform.Find("GunBody");
    const zd::Transform* mount = g->transform.Find("GunMount");
    ASSERT_TRUE(body && mount);
    float front = -1e9f, ground = 1e9f;
    const Model* bodyModel = body->gameObject().GetComponent<Model>();
    // Takes the foremost part centre, not the end of that part; the muzzle check below allows
    // another 0.05 behind it.
    for (const ModelPart& p : bodyModel->parts)
      front = std::max(front, body->TransformPoint(p.position).z);
    const Model* mountModel = mount->gameObject().GetComponent<Model>();
    for (const ModelPart& p : mountModel->parts)
      ground = std::min(ground, Span(*mountModel, p).first);
    EXPECT_NEAR(ground, -kHeight, 0.03f);
    for (zd::Vec3 muzzle : {parts.muzzleLeft, parts.muzzleRight}) {
      EXPECT_GT(muzzle.z, front - 0.05f) << "behind the barrel's tip";
      EXPECT_GT(muzzle.y, -0.3f);
    }
    // Strictly less, so the two muzzle points may not coincide for any gun.
    EXPECT_LT(parts.muzzleLeft.x, parts.muzzleRight.x);
    // The reach is rounded to tenths: 0.74 gives 7 and 0.76 gives 8. Guns with equal part counts
    // must therefore differ in that rounded reach.
    signatures.insert({bodyModel->parts.size(), static_cast<int>(std::lround(front * 10))});
    engine.scene.DestroyImmediate(g);
  }
  EXPECT_EQ(signatures.size(), static_cast<size_t>(kGunLooks));  // no two alike
}

// [SECTION] the field

TEST_F(LooksTest, TheFieldsPiecesKeepTheirDocumentedPlaces) {
  GameObject* wall = Root("wall");
  BuildBarrierLook(*wall);
  for (const Model* m : ModelsUnder(*wall))
    for (const ModelPart& p : m->parts) {
      // Half the width is added to the centre's distance, so the part's edge is what must stay
      // within 6: a part centred at x 5 may be about 2 wide. The width is taken unrotated.
      EXPECT_LE(std::fabs(p.position.x) + p.scale.x * 0.5f, 6.01f);
      EXPECT_GE(Span(*m, p).first, -0.01f);
      EXPECT_LE(Span(*m, p).second, 1.6f);
    }
  for (int env = 0; env < kEnvironmentLooks; ++env) {
    GameObject* road = Root("road");
    BuildRoadLook(*road, env);
    for (const Model* m : ModelsUnder(*road))
      for (const ModelPart& p : m->parts) {
        // Road limits apply to part centres. With 5.5 here and 6 for the scenery below, the
        // centres of the two never overlap.
        EXPECT_GE(p.position.z, 0);
        EXPECT_LE(p.position.z, 44);
        EXPECT_LE(std::fabs(p.position.x), 5.5f);
      }
    GameObject* world = Root("world");
    BuildEnvironmentLook(*world, env);
    const auto* settings = world->GetComponent<zd::RenderSettings>();
    ASSERT_TRUE(settings);
    // The component put on the root must agree with what EnvironmentLighting returns for the same
    // index.
    EXPECT_TRUE(Same(settings->environment.fogColor, EnvironmentLighting(env).fogColor));
    const Model* scenery = world->transform.Find("Scenery")->gameObject().GetComponent<Model>();
    // Without a minimum the loop below would pass on an empty model.
    ASSERT_GT(scenery->parts.size(), 40u);
    for (const ModelPart& p : scenery->parts)
      EXPECT_GE(std::fabs(p.position.x), 6.0f) << "scenery on the road at z " << p.position.z;
  }
  // The three environments differ, and an index out of range takes the nearest.
  EXPECT_FALSE(Same(EnvironmentLighting(0).fogColor, EnvironmentLighting(1).fogColor));
  EXPECT_FALSE(Same(EnvironmentLighting(1).fogColor, EnvironmentLighting(2).fogColor));
  // Index 7 is cut to 2 and -1 is raised to 0.
  EXPECT_TRUE(Same(EnvironmentLighting(7).fogColor, EnvironmentLighting(2).fogColor));
  EXPECT_TRUE(Same(EnvironmentSkyColor(-1), EnvironmentSkyColor(0)));
}

TEST_F(LooksTest, BuildingLooksLeavesTheGamesRandomSequenceAlone) {
  // A copy of the generator's state, taken before the first build. Both then draw one number: a
  // builder that had drawn from the engine's generator would have moved it on, and the two would
  // no longer agree.
  zd::Random reference = engine.random;
  BuildEnvironmentLook(*Root("world"), 0);
  BuildRoadLook(*Root("road"));
  BuildBarrierLook(*Root("wall"));
  BuildHeroLook(*Root("hero"), 1, 4);
  BuildMonsterLook(*Root("monster"), 3, true);
  EXPECT_EQ(engine.random.NextU32(), reference.NextU32());
}

}  // namespace
}  // namespace content
