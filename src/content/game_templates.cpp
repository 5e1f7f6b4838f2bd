#include "content/game_templates.h"

#include "combat/effect_lifetimes.h"
#include "combat/idle_hunt_hero_controller.h"
#include "combat/idle_hunt_monster_controller.h"
#include "content/looks/hero_looks.h"
#include "content/looks/monster_looks.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/ui/particle_effect.h"
#include "session/idle_hero_game_manager.h"

namespace content {

namespace {

constexpr zd::Color kGold{0.95f, 0.78f, 0.2f};
constexpr zd::Color kHealthRed{0.85f, 0.15f, 0.15f};

zd::GameObject* BuildHero(zd::Scene& scene, zd::Transform* parent, int kind, int level) {
  zd::GameObject* g = scene.CreateObject(game::idleHeroGameManager::HeroName(kind, level), parent);
  g->tag = "Player";
  auto* hero = g->AddComponent<game::idleHuntHeroController>();
  hero->typePlayer = static_cast<game::TYPE_PLAYER>(kind);
  hero->heroLevel = level;

  // The session already grows heroes by level; the look's own growth on top would make a
  // level-10 hero two thirds bigger than a new one, so the model keeps its level-1 size
  // and shows the level by its badge and trim.
  const HeroLookParts look = BuildHeroLook(*g, kind, level);
  float height = look.height;
  if (zd::GameObject* body = look.body.Get()) {
    height /= body->transform.localScale.y;
    body->transform.localScale = zd::Vec3::One();
  }

  zd::GameObject* bar = scene.CreateObject("ObjectHP", &g->transform);
  bar->transform.localPosition = {0, height + 0.25f, 0};
  bar->AddComponent<zd::Model>()->AddBox({}, {0.9f, 0.1f, 0.05f}, kHealthRed);
  bar->SetActive(false);
  hero->ObjectHP = bar;
  return g;
}

// `scale`: the tuned size over the built-in one (the look has each kind's own size).
zd::GameObject* BuildMonster(zd::Scene& scene, zd::Transform* parent, int kind,
                             const MonsterValues& values, float scale) {
  zd::GameObject* g = scene.CreateObject("Monster" + std::to_string(kind), parent);
  g->tag = "animals";
  auto* monster = g->AddComponent<game::idleHuntMonsterController>();
  monster->startHealth = values.startHealth;
  monster->speedEnemy = values.speedEnemy;

  // The look faces +z and the base lies towards -z. The monster walks with its own rotation
  // reset, so the turn to face the base sits on a child, not on the object.
  zd::GameObject* pivot = scene.CreateObject(kMonsterLookPivot, &g->transform);
  pivot->transform.SetLocalEulerAngles({0, 180, 0});
  pivot->transform.localScale = zd::Vec3::One() * scale;
  const MonsterLookParts look = BuildMonsterLook(*pivot, kind, false);
  monster->boosCrown = look.crown;
  return g;
}

// A short burst that removes itself.
zd::GameObject* BuildBurst(zd::Scene& scene, zd::Transform* parent, const char* name,
                           zd::Color color, int count) {
  zd::GameObject* g = scene.CreateObject(name, parent);
  auto* fx = g->AddComponent<zd::ParticleEffect>();
  fx->duration = 0.6f;
  fx->burstCount = count;
  fx->emissionRate = 0;
  fx->startLifetime = 0.6f;
  fx->startSpeed = 3;
  fx->startSize = 0.25f;
  fx->startColor = color;
  fx->gravityModifier = 0.5f;
  g->AddComponent<EffectExplosionControl>()->timeDestroy = 1.0f;
  return g;
}

}  // namespace

std::string HeroTemplatePath(int kind, int level) {
  return "Heroes/" + game::idleHeroGameManager::HeroName(kind, level);
}

std::string MonsterTemplatePath(int kind) { return "Monsters/Monster" + std::to_string(kind); }

void RegisterGameTemplates(zd::Engine& engine, const SceneTuning& tuning) {
  for (int kind = 0; kind < SceneTuning::kHeroKinds; ++kind) {
    for (int level = 1; level <= kHeroLevels; ++level)
      engine.prefabs.Register(HeroTemplatePath(kind, level),
                              [kind, level](zd::Scene& scene, zd::Transform* parent) {
                                return BuildHero(scene, parent, kind, level);
                              });
  }
  const std::vector<MonsterValues> builtIn = SceneTuning::DefaultMonsters();
  for (int kind = 0; kind < SceneTuning::kMonsterKinds; ++kind) {
    MonsterValues values = tuning.monsters[static_cast<size_t>(kind)];
    const float reference = builtIn[static_cast<size_t>(kind)].size;
    const float scale = reference > 0 ? values.size / reference : 1.0f;
    engine.prefabs.Register(MonsterTemplatePath(kind),
                            [kind, values, scale](zd::Scene& scene, zd::Transform* parent) {
                              return BuildMonster(scene, parent, kind, values, scale);
                            });
  }
  engine.prefabs.Register(tuning.session.heroUpdateEffect,
                          [](zd::Scene& scene, zd::Transform* parent) {
                            return BuildBurst(scene, parent, "HeroUpdateEffect", kGold, 24);
                          });
  engine.prefabs.Register(
      tuning.session.newAreaEffect, [](zd::Scene& scene, zd::Transform* parent) {
        return BuildBurst(scene, parent, "NewAreaEffect", {0.4f, 0.9f, 0.5f}, 32);
      });
}

}  // namespace content
