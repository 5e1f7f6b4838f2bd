// The plane's bomb sight: before each bomb it puts the drop point that lets it go over a
// monster within reach of the plane, the one the run has bombed least (of those, the one
// furthest behind the plane), a little ahead of it so the bomb meets it as it falls. The plane then
// drops the bomb there as usual. With no monster in reach the drop points go back under
// the wings.
#pragma once

#include <map>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class GameObject;
}

namespace game {

class MayBayControl;
class idleHuntMonsterController;

class BombSight : public zd::Behaviour {
 public:
  // How far from the plane (on the ground) a bomb may be laid: across the whole road, and
  // this far ahead of or behind the plane along it.
  float reachAcross = 5.5f;
  float reachAlong = 7.0f;

  void Start() override;
  void Update() override;

  // Where a bomb let go at `dropHeight` meets the monster: its box centre, moved on by the
  // walk it makes while the bomb falls (none while frozen or standing).
  static zd::Vec3 AimPoint(const idleHuntMonsterController& monster, float dropHeight);

 private:
  idleHuntMonsterController* Choose(zd::Vec3 plane) const;

  zd::Handle<MayBayControl> plane_;
  zd::Vec3 restHand1_, restHand2_;
  int lastCount_ = 0;
  zd::Handle<zd::GameObject> aimed_;  // under the drop point that goes next
  std::map<uint64_t, int> bombsOn_;   // monster serial -> bombs laid on it
};

}  // namespace game
