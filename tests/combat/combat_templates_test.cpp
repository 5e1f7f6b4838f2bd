// The combat templates: clip events of the state machines, what the hero and monster
// parts and the prefabs carry, that every effect removes itself, and the tuning section.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/bullets.h"
#include "combat/combat_fixture.h"
#include "combat/combat_tuning.h"
#include "combat/effect_lifetimes.h"
#include "combat/enemy_gun.h"
#include "content/combat_animators.h"
#include "platform/animator.h"
#include "platform/animator_controller.h"
#include "platform/log.h"
#include "platform/ui/trail_effect.h"
#include "platform/ui/ui_image.h"

namespace game {
namespace {

using testing::CombatTest;

// The clip checks read the animator controllers directly, without an engine. The fixture-based
// ones build heroes, monsters and prefabs through the content templates, run a frame where
// start-up code must act first, and then inspect the components, names and tags that the fight
// looks up. The tuning check feeds JSON to the parser alone. This helper answers an unknown state
// with an empty list, so a renamed state fails the caller's size check instead of indexing with
// -1.
std::vector<zd::AnimationEvent> EventsOf(const zd::AnimatorController& c, const char* state) {
  int i = c.FindState(state);
  return i < 0 ? std::vector<zd::AnimationEvent>{} : c.states[static_cast<size_t>(i)].events;
}

TEST(CombatClips, TheClipsCallTheFightsEventsAtTheirMoments) {
  struct Case {
    std::shared_ptr<const zd::AnimatorController> controller;
    const char* state;
    std::vector<std::pair<float, std::string>> events;
  };
  using C = content::CombatClips;
  // Each row lists its events in clip order, since they are compared index by index. The operation
  // is matched as a string, so renaming a hero's method without its clip event shows up here.
  const Case cases[] = {
      {content::RangedHeroController(),
       "attack",
       {{C::kThrowRelease, "startShotSpear"}, {C::kThrow, "finishShot"}}},
      {content::MeleeHeroController(),
       "attack",
       {{C::kStrikeOpen, "AttackPlayerNear"}, {C::kStrikeClose, "CancelAttackPlayerNear"}}},
      {content::MeleeHeroController(), "die2", {{C::kDie, "deadOut"}}},
      {content::RangedHeroController(), "die2", {{C::kDie, "deadOut"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller->name + "/" + c.state);
    std::vector<zd::AnimationEvent> events = EventsOf(*c.controller, c.state);
    // Has to be an ASSERT: the loop below indexes the expected list by the actual count and would
    // run past its end if the clip had more events.
    ASSERT_EQ(events.size(), c.events.size());
    for (size_t i = 0; i < events.size(); ++i) {
      EXPECT_FLOAT_EQ(events[i].time, c.events[i].first);
      EXPECT_EQ(events[i].operation, c.events[i].second);
    }
  }
  // The events at a clip's end come at its length: the throw and "die2" play once.
  const auto& ranged = *content::RangedHeroController();
  EXPECT_FALSE(ranged.states[static_cast<size_t>(ranged.FindState("attack"))].loop);
  EXPECT_FLOAT_EQ(ranged.states[static_cast<size_t>(ranged.FindState("attack"))].length, C::kThrow);
  // No monster clip ends the level.
  for (const zd::AnimatorState& s : content::MonsterController()->states) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(s.events.empty());
  }
}

class CombatTemplatesTest : public CombatTest {};

// FAR appears twice because its weapon depends on the level as well as the kind: a bow at level 2,
// a crossbow at level 8.
TEST_F(CombatTemplatesTest, HeroPartsFitTheKindAndLevel) {
  // The fixture starts with a fight under way, in which a melee hero shows its health bar, so the
  // resting state checked below needs this off.
  session->isGameStarted = false;  // between fights
  struct Case {
    TYPE_PLAYER kind;
    int level;
    HERO_TYPE weapon;
    bool melee;
  };
  const Case cases[] = {{TYPE_PLAYER::NEAR, 1, HERO_TYPE::SINGLE_SWORD, true},
                        {TYPE_PLAYER::FAR, 2, HERO_TYPE::BOW, false},
                        {TYPE_PLAYER::FAR, 8, HERO_TYPE::CROSSBOW, false},
                        {TYPE_PLAYER::MAGE, 4, HERO_TYPE::SPEAR, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind) * 100 + c.level);
    idleHuntHeroController* h = SpawnHero(c.kind, c.level, {0, 0, 0});
    zd::GameObject& g = h->gameObject();
    content::AddHeroCombatParts(g, c.kind, c.level);  // a second call changes nothing
    EXPECT_EQ(g.tag, "Player");
    EXPECT_EQ(h->typePlayer, c.kind);
    EXPECT_EQ(h->heroLevel, c.level);
    EXPECT_EQ(h->attrib.type, c.weapon);
    EXPECT_TRUE(h->shotPos);
    EXPECT_TRUE(h->handSpear);
    // These two counts catch a repeated call: if the parts were added again there would be two of
    // each.
    EXPECT_EQ(g.GetComponents<zd::Collider>().size(), 1u);
    EXPECT_EQ(g.GetComponents<zd::Animator>().size(), 1u);
    EXPECT_TRUE(engine->prefabs.Has(h->spearPrefab));
    EXPECT_TRUE(engine->prefabs.Has(h->arrowPrefab));
    // Only the melee kind gets a separate strike shape; ranged heroes do their damage through
    // projectiles.
    EXPECT_EQ(static_cast<bool>(h->AttackColliderObj), c.melee);
    if (!c.melee) {
      EXPECT_GT(h->attackDistance, 10);
      continue;
    }
    // Gives the start-up code a frame to put the bar, shields and strike shape into their resting
    // state.
    Frames(1);
    // Before a fight: the hit shape is off and the health bar hidden; its first child fills.
    EXPECT_FALSE(h->AttackColliderObj->GetComponent<zd::Collider>()->enabled());
    EXPECT_FALSE(h->ObjectHP->activeSelf());
    EXPECT_NE(h->ObjectHP->transform.GetChild(0)->gameObject().GetComponent<zd::Image>(), nullptr);
    EXPECT_TRUE(h->shieldBack->activeSelf());
    EXPECT_FALSE(h->shieldHand->activeSelf());
    engine->Destroy(&g);
    // SpawnHero put the hero into this list, so it is taken out by hand along with the destroyed
    // object.
    session->currHeroList.clear();
  }
}

TEST_F(CombatTemplatesTest, MonsterPartsAreTaggedAndAimable) {
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 10}, 100, 4);
  Frames(1);
  zd::GameObject& g = m->gameObject();
  EXPECT_EQ(g.tag, "animals");
  auto* box = g.GetComponent<zd::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  // The order is fixed, body first and head second. These are the points ranged heroes aim at.
  ASSERT_EQ(m->bodyHitPosList.size(), 2u);
  EXPECT_EQ(m->bodyHitPosList[0]->tag, "animalsBody");
  EXPECT_EQ(m->bodyHitPosList[1]->tag, "animalsHead");
  // Two aim points but three parts: the shield counts as a body part and is not offered as a
  // target.
  EXPECT_EQ(m->bodyParts.size(), 3u);  // kind 4 also carries a shield
  EXPECT_NE(g.transform.Find("Shield"), nullptr);
  EXPECT_EQ(g.transform.Find("Shield")->gameObject().tag, "animalShield");
  ASSERT_TRUE(m->currentHP);
  EXPECT_FLOAT_EQ(m->currentHP->fillAmount(), 1);
  ASSERT_TRUE(m->boosCrown);
  EXPECT_FALSE(m->boosCrown->activeSelf());
  EXPECT_TRUE(m->animator);
}

TEST_F(CombatTemplatesTest, ProjectileAndGunPrefabsCarryWhatTheirBehavioursUse) {
  for (const char* path : {content::kSpearPath, content::kArrowPath, content::kMagicBoltPath}) {
    SCOPED_TRACE(path);
    zd::GameObject* g = engine->Instantiate(path, {}, {});
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->GetComponent<Bullets>(), nullptr);
    auto* box = g->GetComponent<zd::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Solid, unlike the monster's box, which is a trigger.
    EXPECT_FALSE(box->isTrigger);
    zd::Transform* trail = g->transform.Find("trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_NE(trail->gameObject().GetComponent<zd::TrailEffect>(), nullptr);
  }
  for (int i = 0; i < content::kGunCount; ++i) {
    zd::GameObject* g = engine->Instantiate(content::GunTemplatePath(i), {}, {});
    // The index is printed with the failure because this loop sets no trace.
    ASSERT_NE(g, nullptr) << i;
    auto* gun = g->GetComponent<EnemyGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->PointShooterLeft);
    EXPECT_TRUE(gun->PointShooterRight);
    // The gun holds its bullet as a template path, not as an object, so what matters is that the
    // path is registered.
    EXPECT_TRUE(engine->prefabs.Has(gun->BulletGunEnemy));
  }
  zd::GameObject* ground = engine->Instantiate(content::kGroundPath, {}, {});
  // The ground is checked by its name and the barrier by its tag; changing either in the template
  // breaks whatever looks them up that way.
  EXPECT_EQ(ground->name, "Collider_Ground");
  zd::GameObject* wall = engine->Instantiate(content::kBarrierPath, {}, {});
  EXPECT_EQ(wall->tag, "wallBrick");
}

TEST_F(CombatTemplatesTest, EveryEffectRemovesItself) {
  struct Case {
    const char* path;
    // An upper limit, turned into whole frames by RunUntil: 1.1 s is 66 frames and 31 s is 1860.
    double within;  // seconds
  };
  const Case cases[] = {
      {"Skills/Fireball", 1.1},           {"Effects/EffectDamageEnemy", 0.6},
      {"Effects/EffectPunchPlayer", 0.6}, {"Skills/EffectDongBang", 31},
      {content::kDamagePopupPath, 1.1},   {content::kCriticalPopupPath, 1.1},
      {content::kCoinBlastPath, 1.3},     {content::kCrownEffectPath, 1.6},
      {content::kRobotArrivalPath, 0.6},  {content::kPlaneArrivalPath, 1.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A handle, not a raw pointer: it turns empty once the object is destroyed, which is what the
    // wait below watches for. A raw pointer would be left dangling.
    zd::Handle<zd::GameObject> fx = engine->Instantiate(c.path, {0, 1, 0}, {});
    ASSERT_TRUE(fx);
    EXPECT_TRUE(RunUntil([&] { return !fx; }, c.within));
  }
}

TEST(CombatTuningFile, TakesWellFormedValuesAndKeepsTheDefaultsOtherwise) {
  zd::LogCapture log;
  // Two good values and two bad ones, a negative speed and a string for a number. The whole number
  // 20 is also accepted for a float field.
  nlohmann::json root = {{"combat",
                          {{"attackDistanceFar", 20},
                           {"MaxTimerFire", 0.3},
                           {"speedPlayer", -1},
                           {"MaxTimerDie", "long"}}}};
  CombatTuning t = CombatTuning::FromJson(root);
  EXPECT_FLOAT_EQ(t.attackDistanceFar, 20);
  EXPECT_FLOAT_EQ(t.MaxTimerFire, 0.3f);
  // A bad value costs only its own field: the default stays, the good neighbours still apply, and
  // the log names the key with its section.
  EXPECT_FLOAT_EQ(t.speedPlayer, CombatTuning{}.speedPlayer);
  EXPECT_FLOAT_EQ(t.MaxTimerDie, CombatTuning{}.MaxTimerDie);
  EXPECT_TRUE(log.Contains("combat.speedPlayer"));
  EXPECT_TRUE(log.Contains("combat.MaxTimerDie"));
  // With no "combat" section at all the defaults stand.
  CombatTuning none = CombatTuning::FromJson(nlohmann::json::object());
  EXPECT_FLOAT_EQ(none.attackDistancePhep, CombatTuning{}.attackDistancePhep);
}

}  // namespace
}  // namespace game
