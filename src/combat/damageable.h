// What every source of damage may ask of a unit it hits.
#pragma once

namespace game {

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void Damage(float amount) = 0;
  virtual bool IsAlive() const = 0;
};

}  // namespace game
