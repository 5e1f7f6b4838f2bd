/*
 * Runs one timed freeze that others poll. StartFreeze raises the flag, Update counts it down and
 * drops it, and Active reads it through the shared handle without creating anything. Monsters ask
 * Active in their own update, so none has to be told when the freeze ends.
 */
#include "combat/freeze_all_enemies.h"

#include <nlohmann/json.hpp>

#include "combat/combat_links.h"
#include "platform/engine.h"

namespace game {

zd::Handle<FreezeAllEnemies> FreezeAllEnemies::instance;

FreezeAllEnemies& FreezeAllEnemies::Ensure() {
  if (FreezeAllEnemies* f = instance.Get()) return *f;
  zd::GameObject* g = zd::Engine::Get().scene.CreateObject("FreezeAllEnemies");
  auto* f = g->AddComponent<FreezeAllEnemies>();
  instance = f;  // before its Awake when created inside a batch
  return *f;
}

bool FreezeAllEnemies::Active() {
  const FreezeAllEnemies* f = instance.Get();
  return f && f->IsDongBangAllEnemy;
}

void FreezeAllEnemies::StartFreeze() {
  combat::SetButtonInteractable(BtnSkillDongBang.Get(), false);
  IsDongBangAllEnemy = true;
  // A start during a running freeze gives the full time again; it does not add to what is left.
  timerDongBang = 0;
}

void FreezeAllEnemies::Awake() { instance = this; }

void FreezeAllEnemies::Update() {
  if (combat::IsGameOver() || !IsDongBangAllEnemy) return;
  timerDongBang += zd::Engine::Get().time.deltaTime;
  if (timerDongBang >= timerDongBangMax) {
    IsDongBangAllEnemy = false;
    timerDongBang = 0;
    combat::SetButtonInteractable(BtnSkillDongBang.Get(), true);
  }
}

void FreezeAllEnemies::Describe(nlohmann::ordered_json& out) const {
  out["IsDongBangAllEnemy"] = IsDongBangAllEnemy;
  out["timerDongBang"] = timerDongBang;
}

}  // namespace game
