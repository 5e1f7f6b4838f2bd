// The monsters of a running level, on the session's lists: copying and setting up each
// monster the wave spawner orders, forgetting the fallen, removing the survivors at the
// end, and the nearest-monster queries (the shared target, and a monster no melee hero
// has claimed yet). idleHeroGameManager's CreateMonsterNew, FindClosestEnemy and
// FindClosestEnemyList are its front.
#pragma once

namespace zd {
class GameObject;
}

namespace game {

class idleHeroGameManager;
class idleHuntMonsterController;

class WaveRunner {
 public:
  explicit WaveRunner(idleHeroGameManager& session) : s_(session) {}

  // Copies the monster of a kind at its spawn point and sets it walking; false (logged)
  // when there is no template, no spawn point or no monster behaviour on the copy.
  bool Create(int indexEnemy, int indexCurrEnemy, bool isBoss, bool isChan);
  void Forget(idleHuntMonsterController* monster);
  // No monster of the session's list is left (the deleted ones no longer count).
  static bool NoneLeft(const idleHeroGameManager& session);
  void RemoveSurvivors();
  zd::GameObject* Nearest();
  // Claims the nearest unclaimed monster for `player`.
  zd::GameObject* NearestFree(zd::GameObject* player);

 private:
  idleHeroGameManager& s_;
};

}  // namespace game
