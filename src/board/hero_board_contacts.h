// The hero's half of the board's contact rules, on every hero beside its
// idleHuntHeroController: over a cell it claims the cell for a drop (or gives up a drop
// there), and against another hero it notes whether the two could merge. The hero's body
// shape is a trigger, so hero against hero arrives as a trigger contact here; contacts
// with solid shapes follow the same rules.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class Collider;
class GameObject;
}  // namespace zd

namespace game {

class idleHuntHeroController;

class HeroBoardContacts : public zd::Behaviour {
 public:
  void Awake() override;

  // The first contact tick counts as one of the ticks the contact persists.
  void OnTriggerEnter(zd::Collider& other) override { OnTriggerStay(other); }
  void OnTriggerStay(zd::Collider& other) override;
  void OnTriggerExit(zd::Collider& other) override;
  void OnCollisionEnter(const zd::Collision& collision) override;
  void OnCollisionStay(const zd::Collision& collision) override;
  void OnCollisionExit(const zd::Collision& collision) override;

 private:
  idleHuntHeroController* Hero();
  void CellStay(zd::GameObject& cell);
  void CellExit(zd::GameObject& cell);
  void BodyStay(zd::GameObject& other);
  void BodyExit(zd::GameObject& other);

  zd::Handle<idleHuntHeroController> hero_;
};

}  // namespace game
