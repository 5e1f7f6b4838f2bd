// What a group-tactics caller may ask of a unit that attacks.
#pragma once

#include "platform/math.h"

namespace game {

class IAttackAgent {
 public:
  virtual ~IAttackAgent() = default;
  virtual float AttackDistance() const = 0;
  // The least time between two attacks has passed.
  virtual bool CanAttack() const = 0;
  virtual float AttackAngle() const = 0;
  virtual void Attack(zd::Vec3 targetPosition) = 0;
};

}  // namespace game
