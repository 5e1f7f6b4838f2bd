// A monster of a level: walks in a straight line to the base, stops to fight the melee
// hero that claimed it, takes damage from every source, shows a health bar and damage
// numbers, and dies with a coin burst. The last death wins the level; reaching the
// barrier loses it.
#pragma once

#include <vector>

#include "combat/damageable.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class Animator;
class GameObject;
class Image;
class Rigidbody;
}  // namespace zd

namespace game {

class idleHuntMonsterController : public zd::Behaviour, public IDamageable {
 public:
  static constexpr float kFightReach = 1.2f;    // a claimed hero this near is fought
  static constexpr float kLoseDelay = 1.0f;     // barrier contact to the lost level
  static constexpr float kDeadOutDelay = 2.5f;  // death to removal
  static constexpr float kHitEffectLife = 0.4f;
  static constexpr float kHitEffectHeight = 1.0f;
  static constexpr float kPopupHeight = 1.2f;

  float startHealth = 1000000;
  zd::Handle<zd::Animator> animator;
  bool isBoss = false;
  float currentHealth = 0;
  std::vector<zd::Handle<zd::Rigidbody>> bodyParts;
  std::vector<zd::Handle<zd::GameObject>> bodyHitPosList;  // "animalsBody" and "animalsHead"
  zd::Handle<zd::GameObject> boosCrown;
  zd::Vec3 oriScale;
  zd::Vec3 currDestinationPos;
  zd::Vec3 oriBurnPos;                    // birth position, written by the session at spawn
  zd::Handle<zd::Image> currentHP;        // health bar fill; its parent is the whole bar
  zd::Handle<zd::GameObject> playerNear;  // the melee hero that has claimed this monster
  float speedEnemy = 1.35f;
  bool IsMove = false;
  zd::Handle<zd::GameObject> DongBangPlayer;  // freeze effect while frozen
  float timerDie = 0;
  float MaxTimerDie = 6;
  zd::Handle<zd::GameObject> _Effect;
  bool isDie = false;  // bonus-level final phase

  idleHuntMonsterController();

  // [SECTION] lifecycle
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(zd::Collider& other) override;

  // [SECTION] called by others
  void startMoveToBarrior();
  void Damage(float amount) override;
  bool IsAlive() const override { return currentHealth > 0; }

  // [SECTION] postures and events
  void runStart();
  void attackStart();
  void runstop();
  void dead();
  void deadOut();
  void attackHero();
  // Scratch overlay and a lost level; reachable only from an animation clip by name.
  void findAtkHero();
  void spawnTxtEffect(float amount);
  void ActionMonster();

  // The death sequence has run.
  bool deathDone() const { return deathDone_; }

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  void SetBools(int running, int walking, int attacking, int dead);
  void ShowHealthBar(bool shown);
  void SetHealthFill(float fill);
  void UpdateFreeze(bool frozen);
  bool deathDone_ = false;
};

}  // namespace game
