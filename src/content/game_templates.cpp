#include "content/game_templates.h"

#include "combat/effect_lifetimes.h"
#include "combat/idle_hunt_hero_controller.h"
#include "combat/idle_hunt_monster_controller.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/ui/particle_effect.h"
#include "session/idle_hero_game_manager.h"

namespace content {

namespace {

constexpr zd::Color kGold{0.95f, 0.78f, 0.2f};
constexpr zd::Color kHealthRed{0.85f, 0.15f, 0.15f};

zd::Color Shade(zd::Color c, float f) {
  auto clamp = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
  return {clamp(c.r * f), clamp(c.g * f), clamp(c.b * f), c.a};
}

zd::GameObject* BuildHero(zd::Scene& scene, zd::Transform* parent, int kind, int level,
                          const HeroLook& look) {
  zd::GameObject* g = scene.CreateObject(game::idleHeroGameManager::HeroName(kind, level), parent);
  g->tag = "Player";
  auto* hero = g->AddComponent<game::idleHuntHeroController>();
  hero->typePlayer = static_cast<game::TYPE_PLAYER>(kind);
  hero->heroLevel = level;

  // Higher levels wear a brighter coat; the session scales them by level.
  zd::Color body = Shade(look.color, 0.75f + 0.05f * static_cast<float>(level));
  auto* model = g->AddComponent<zd::Model>();
  model->castsBlobShadow = true;
  model->shadowRadius = 0.45f;
  model->Add(zd::PrimitiveType::Capsule, {0, 0.7f, 0}, {0.6f, 0.35f, 0.6f}, body);
  switch (kind) {
    case 0:  // near: a shield
      model->AddBox({0, 0.7f, 0.35f}, {0.5f, 0.6f, 0.1f}, kGold);
      break;
    case 1:  // far: a long bow
      model->Add(zd::PrimitiveType::Cylinder, {0.35f, 0.8f, 0.1f}, {0.06f, 0.45f, 0.06f}, kGold);
      break;
    default:  // mage: a pointed hat
      model->Add(zd::PrimitiveType::Cone, {0, 1.55f, 0}, {0.55f, 0.6f, 0.55f}, kGold);
      break;
  }

  zd::GameObject* bar = scene.CreateObject("ObjectHP", &g->transform);
  bar->transform.localPosition = {0, 1.9f, 0};
  bar->AddComponent<zd::Model>()->AddBox({}, {0.9f, 0.1f, 0.05f}, kHealthRed);
  bar->SetActive(false);
  hero->ObjectHP = bar;
  return g;
}

zd::GameObject* BuildMonster(zd::Scene& scene, zd::Transform* parent, int kind,
                             const MonsterValues& values) {
  zd::GameObject* g = scene.CreateObject("Monster" + std::to_string(kind), parent);
  g->tag = "animals";
  g->transform.SetLocalEulerAngles({0, 180, 0});  // facing the base
  auto* monster = g->AddComponent<game::idleHuntMonsterController>();
  monster->startHealth = values.startHealth;
  monster->speedEnemy = values.speedEnemy;

  float s = values.size;
  auto* model = g->AddComponent<zd::Model>();
  model->castsBlobShadow = true;
  model->shadowRadius = 0.5f * s;
  model->AddBox({0, 0.45f * s, 0}, {0.8f * s, 0.7f * s, 1.0f * s}, values.color);
  model->AddSphere({0, 0.95f * s, 0.45f * s}, 0.5f * s, Shade(values.color, 1.2f));

  zd::GameObject* crown = scene.CreateObject("boosCrown", &g->transform);
  crown->transform.localPosition = {0, 1.35f * s, 0.4f * s};
  crown->AddComponent<zd::Model>()->Add(zd::PrimitiveType::Cone, {}, {0.4f, 0.3f, 0.4f}, kGold);
  crown->SetActive(false);
  monster->boosCrown = crown;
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
    HeroLook look = tuning.heroLooks[static_cast<size_t>(kind)];
    for (int level = 1; level <= kHeroLevels; ++level)
      engine.prefabs.Register(HeroTemplatePath(kind, level),
                              [kind, level, look](zd::Scene& scene, zd::Transform* parent) {
                                return BuildHero(scene, parent, kind, level, look);
                              });
  }
  for (int kind = 0; kind < SceneTuning::kMonsterKinds; ++kind) {
    MonsterValues values = tuning.monsters[static_cast<size_t>(kind)];
    engine.prefabs.Register(MonsterTemplatePath(kind),
                            [kind, values](zd::Scene& scene, zd::Transform* parent) {
                              return BuildMonster(scene, parent, kind, values);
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
