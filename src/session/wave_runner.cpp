/*
 * Turns spawn orders into monsters on the session's two lists and finds the nearest one for a
 * hero. currMonsterList holds the monsters of the fight, listGoEnemys those not yet claimed.
 * Create adds to both, Forget and RemoveSurvivors change just the first, and NearestFree takes
 * claimed entries out of the second. Both nearest queries store what they find in the session's
 * closest, so one can return a target the other set.
 */
#include "session/wave_runner.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "combat/idle_hunt_monster_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "session/idle_hero_game_manager.h"
#include "session/spawn_point_table.h"
#include "session/template_copy.h"
#include "session/wave_spawner.h"

namespace game {

namespace {

bool IsLive(const zd::GameObject* g) { return g && !g->destroying() && g->activeInHierarchy(); }

}  // namespace

bool WaveRunner::Create(int indexEnemy, int indexCurrEnemy, bool isBoss, bool isChan) {
  zd::Engine& engine = zd::Engine::Get();
  // The kind is used as an index into monsterPrefabs below, so it is checked before a point is
  // chosen or anything is copied.
  if (indexEnemy < 0 || indexEnemy >= static_cast<int>(s_.monsterPrefabs.size())) {
    zd::Log::Error("session: no monster template of kind " + std::to_string(indexEnemy));
    return false;
  }
  std::optional<MonsterPlacement> place =
      SpawnPointTable::Place(s_.listPosEnemy, s_.listPosEnemyLe,
                             {indexEnemy, indexCurrEnemy, isBoss, isChan}, engine.random);
  if (!place) return false;
  zd::Transform* group = nullptr;
  if (s_.monsterSpawenGrp)
    group = s_.monsterSpawenGrp->transform.Find(isChan ? "spawnPosGrp_Chan" : "spawnPosGrp_Le");
  zd::GameObject* copy =
      CopyTemplate(s_.monsterPrefabs[static_cast<size_t>(indexEnemy)], group, &place->position);
  if (!copy) return false;
  auto* monster = copy->GetComponent<idleHuntMonsterController>();
  if (!monster) {
    zd::Log::Error("session: the monster template of kind " + std::to_string(indexEnemy) +
                   " has no monster behaviour; removed");
    // The copy exists by now but is on neither list, so RemoveSurvivors would not reach it; it has
    // to be destroyed here.
    engine.Destroy(copy);
    return false;
  }
  monster->oriBurnPos = place->oriBurnPos;
  monster->startMoveToBarrior();
  if (isBoss) {
    copy->transform.localScale *= WaveSpawner::kBossScale;
    if (monster->boosCrown) monster->boosCrown->SetActive(true);
    int32_t level = s_.record() ? s_.record()->gameLevel : 1;
    // At level 7 a template health of 100 becomes 700; from level 20 on it stays at 2000.
    // currentHealth is set after this so the boss starts with the raised amount in full.
    monster->startHealth *= static_cast<float>(WaveSpawner::BossHealthMultiplier(level));
    monster->currentHealth = monster->startHealth;
    monster->isBoss = true;
  }
  // Listed only once fully set up, so the failing returns above leave both lists as they were.
  s_.currMonsterList.push_back(monster);
  s_.listGoEnemys.push_back(copy);
  return true;
}

void WaveRunner::Forget(idleHuntMonsterController* monster) {
  auto& list = s_.currMonsterList;
  list.erase(std::remove(list.begin(), list.end(), zd::Handle<idleHuntMonsterController>(monster)),
             list.end());
}

bool WaveRunner::NoneLeft(const idleHeroGameManager& session) {
  // An empty list also counts as none left.
  return std::all_of(session.currMonsterList.begin(), session.currMonsterList.end(),
                     [](const auto& m) { return m.IsNone(); });
}

void WaveRunner::RemoveSurvivors() {
  zd::Engine& engine = zd::Engine::Get();
  for (const auto& monster : s_.currMonsterList)
    if (monster) engine.Destroy(&monster->gameObject());
  s_.currMonsterList.clear();
}

zd::GameObject* WaveRunner::Nearest() {
  zd::Vec3 origin = s_.transform().position();
  float best = std::numeric_limits<float>::infinity();
  zd::GameObject* found = nullptr;
  for (const auto& monster : s_.currMonsterList) {
    if (!monster || !IsLive(&monster->gameObject())) continue;
    // Squared lengths sort the same way as lengths, so no root is needed. On a tie the earlier
    // entry wins.
    float d = (monster->transform().position() - origin).SqrLength();
    if (d < best) {
      best = d;
      found = &monster->gameObject();
    }
  }
  // When no live monster is found, the previous target is kept and returned, if it still exists.
  if (found) s_.closest = found;
  return s_.closest.Get();
}

zd::GameObject* WaveRunner::NearestFree(zd::GameObject* player) {
  auto& free = s_.listGoEnemys;
  // Deleted monsters never count.
  free.erase(std::remove_if(free.begin(), free.end(), [](const auto& g) { return g.IsNone(); }),
             free.end());
  if (free.empty()) {
    // With no unclaimed entry left, the first monster that still exists is shared, and neither its
    // playerNear nor closest changes.
    for (const auto& monster : s_.currMonsterList)
      if (monster) return &monster->gameObject();
    return nullptr;
  }
  if (s_.CurrentEnemyNear) {
    // Removed from the list itself and not just skipped, so later calls pass over it too.
    auto it = std::find(free.begin(), free.end(), s_.CurrentEnemyNear);
    if (it != free.end()) free.erase(it);
  }
  if (free.empty()) return nullptr;

  zd::Vec3 origin = s_.transform().position();
  float best = std::numeric_limits<float>::infinity();
  zd::GameObject* found = nullptr;
  for (const auto& g : free) {
    if (!IsLive(g.Get())) continue;
    float d = (g->transform.position() - origin).SqrLength();
    if (d < best) {
      best = d;
      found = g.Get();
    }
  }
  if (found) s_.closest = found;
  zd::GameObject* chosen = s_.closest.Get();
  if (auto* monster = chosen ? chosen->GetComponent<idleHuntMonsterController>() : nullptr) {
    // The claim has two halves: the monster learns its hero, and it leaves the list so that the
    // next search does not consider it.
    monster->playerNear = player;
    auto it = std::find(free.begin(), free.end(), chosen);
    if (it != free.end()) free.erase(it);
  }
  return chosen;
}

}  // namespace game
