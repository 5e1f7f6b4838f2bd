// A small fight without the game scene: a session and a display used only for their fields
// and operations (the session's own frame tick is off), the combat templates, a fresh data
// folder and a seed. Tests place monsters, heroes and projectiles by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/freeze_all_enemies.h"
#include "combat/idle_hunt_hero_controller.h"
#include "combat/idle_hunt_monster_controller.h"
#include "content/combat_templates.h"
#include "persistence/game_stores.h"
#include "persistence/temp_data_folder.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/physics.h"
#include "session/hero_tuning.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace game::testing {

class CombatTest : public TempDataFolder {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    TempDataFolder::SetUp();
    GameStores::Install(folder);
    engine = std::make_unique<zd::Engine>();
    engine->random.Seed(11);
    content::RegisterCombatTemplates(*engine);
    engine->Build([&](zd::Scene& s) {
      zd::GameObject* g = s.CreateObject("idleHeroGameManager");
      session = g->AddComponent<idleHeroGameManager>();
      session->SetEnabled(false);  // its fields and operations only
      ui = s.CreateObject("UIController")->AddComponent<UIController>();
      session->uiController = ui;
      return g;
    });
    idleHeroGameManager::Instance = session;
    HeroTuning heroes;
    session->HP_PlayerNear = heroes.HP_PlayerNear;
    session->Damage_PlayerNear = heroes.Damage_PlayerNear;
    session->Damage_PlayerFar = heroes.Damage_PlayerFar;
    session->Damage_PlayerPhep = heroes.Damage_PlayerPhep;
    session->mapCenter = {0, 0, 0};
    session->monsterDmgNormalTxtEffect = content::kDamagePopupPath;
    session->rabbitConinBlastPrefab = content::kCoinBlastPath;
    session->boosCrownEffectPrefab = content::kCrownEffectPath;
    session->isGameStarted = true;
    session->isCameraToFightPos = true;
    session->CURRENT_ENEMY_HP = 10;
  }
  void TearDown() override {
    engine.reset();
    GameStores::Reset();
    TempDataFolder::TearDown();
  }

  // A monster like the game's: a body box and a head sphere, at `at` (not yet walking).
  idleHuntMonsterController* SpawnMonster(zd::Vec3 at, float health, int kind = 0) {
    zd::GameObject* g = engine->Build([&](zd::Scene& s) {
      zd::GameObject* m = s.CreateObject("Monster" + std::to_string(kind));
      auto* model = m->AddComponent<zd::Model>();
      model->AddBox({0, 0.45f, 0}, {0.8f, 0.7f, 1.0f}, {0.5f, 0.6f, 0.5f});
      model->AddSphere({0, 0.95f, 0.45f}, 0.5f, {0.6f, 0.7f, 0.6f});
      m->AddComponent<idleHuntMonsterController>()->startHealth = health;
      content::AddMonsterCombatParts(*m, kind);
      m->transform.SetPosition(at);
      return m;
    });
    auto* monster = g->GetComponent<idleHuntMonsterController>();
    session->currMonsterList.emplace_back(monster);
    session->listGoEnemys.emplace_back(g);
    return monster;
  }

  // A hero of the game's kind and level at `at`, with its combat parts.
  idleHuntHeroController* SpawnHero(TYPE_PLAYER kind, int level, zd::Vec3 at,
                                    const CombatTuning& tuning = {}) {
    zd::GameObject* g = engine->Build([&](zd::Scene& s) {
      zd::GameObject* h =
          s.CreateObject(idleHeroGameManager::HeroName(static_cast<int>(kind), level));
      h->AddComponent<zd::Model>()->Add(zd::PrimitiveType::Capsule, {0, 0.7f, 0},
                                        {0.6f, 0.35f, 0.6f}, {0.8f, 0.3f, 0.2f});
      content::AddHeroCombatParts(*h, kind, level, tuning);
      h->transform.SetPosition(at);
      return h;
    });
    auto* hero = g->GetComponent<idleHuntHeroController>();
    hero->oriLocalPostion = at;  // its rest position (a root object: local = world)
    session->currHeroList.emplace_back(hero);
    return hero;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
  // Runs frames until `done` holds or `seconds` pass; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
      if (done()) return true;
      engine->Frame(kFrame);
    }
    return done();
  }

  // Objects of the scene with that name, inactive ones included.
  int CountNamed(const std::string& name) const {
    int n = 0;
    std::function<void(zd::Transform&)> walk = [&](zd::Transform& t) {
      if (t.gameObject().name == name && !t.gameObject().destroying()) ++n;
      for (zd::Transform* c : t.children()) walk(*c);
    };
    for (zd::Transform* r : engine->scene.RootTransforms()) walk(*r);
    return n;
  }

  std::unique_ptr<zd::Engine> engine;
  idleHeroGameManager* session = nullptr;
  UIController* ui = nullptr;
};

}  // namespace game::testing
