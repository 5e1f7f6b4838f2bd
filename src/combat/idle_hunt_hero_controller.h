// A hero on the merge board and in the fight. Melee (NEAR) heroes claim a monster of
// their own, run to it and strike it with a hit shape their attack clip switches on and
// off; they have health and can die. Ranged (FAR, MAGE) heroes stay on their cell, turn to
// the monster nearest the session and throw projectiles at it; they never die.
#pragma once

#include <cstdint>
#include <string>

#include "combat/attack_agent.h"
#include "combat/combat_attribs.h"
#include "persistence/type_player.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class Animator;
class Collider;
class GameObject;
}  // namespace zd

namespace game {

class idleHuntHeroController : public zd::Behaviour, public IAttackAgent {
 public:
  static constexpr float kStopNavDelay = 0.02f;
  static constexpr float kMeleeReach = 1.0f;  // a claimed monster this near is struck
  static constexpr float kDeadRemoveDelay = 3.0f;
  static constexpr float kMaxThrowDelay = 0.5f;  // heroes attacking together throw out of step
  static constexpr const char* kScaleTweenId = "TweenNearScale";

  TYPE_PLAYER typePlayer = TYPE_PLAYER::NEAR;
  int32_t areaID = 0;
  heroAttrib attrib;
  float attackDistance = 0;  // reach of a ranged hero
  float repeatAttackDelay = 0.5f;
  float attackAngle = 0;
  float lastAttackTime = 0;
  zd::Vec3 hitPointPos;
  std::string spearPrefab;  // projectile templates (resource paths)
  std::string arrowPrefab;
  zd::Handle<zd::GameObject> currSpear;
  zd::Handle<zd::Animator> heroAnimatior;
  zd::Handle<zd::GameObject> shotPos;
  zd::Handle<zd::GameObject> handSpear;
  float currShotSpeed = 0;
  int32_t heroLevel = 1;  // 1..10
  zd::Handle<zd::GameObject> shieldBack;
  zd::Handle<zd::GameObject> shieldHand;
  zd::Vec3 oriLocalPostion;
  int32_t belongedToAreaID = 0;
  bool isHeroStartShot = false;
  zd::Handle<zd::GameObject> currentEnemyNear;  // a melee hero's claimed monster
  zd::Handle<zd::GameObject> ObjectHP;          // a melee hero's health bar
  float currentHP = 0;
  float MAX_HP = 0;  // 0 until the first fight tick fills it
  // Board flags, used by the merge board only.
  bool isMovedPlayer = false;
  bool isSelected = false;
  int32_t indexGridCurrent = 0;
  zd::Handle<zd::GameObject> CellSelectedObject;
  bool isTriggerGrid = false;
  bool isCollisionPlayer = false;
  zd::Handle<zd::GameObject> EffectMerge;
  float speedPlayer = 2.3f;
  zd::Handle<zd::GameObject> AttackColliderObj;  // holder of a melee hero's hit shape
  zd::Vec3 posRandom;
  bool isBig = false;

  idleHuntHeroController();

  // The damage of one hit or throw of this hero's kind and level (session tables).
  float HitDamage() const;

  // [SECTION] lifecycle
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // [SECTION] attack agent
  float AttackDistance() const override { return attackDistance; }
  bool CanAttack() const override;
  float AttackAngle() const override { return attackAngle; }
  void Attack(zd::Vec3 targetPosition) override;

  // [SECTION] fighting
  bool TryAttack();
  void ActionPlayer();
  void shotSpear();
  // A contact that began on the hit shape (reported by the shape's own object).
  void OnHitShapeEnter(zd::Collider& other);

  // [SECTION] attack events (animation clips)
  void startShotSpear();
  void finishShot();
  void AttackPlayerNear();
  void CancelAttackPlayerNear();
  void AnimationRun();
  void deadOut();

  // [SECTION] poses
  void victoryStart();
  void IdleStart();

  bool isMelee() const { return typePlayer == TYPE_PLAYER::NEAR; }
  bool dying() const { return dying_; }

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  void SetPose(bool forwardRun, bool attackThrow);
  void SetHitShape(bool enabled);
  void PickMonster();
  void ShowShieldInHand(bool inHand);
  void Die();
  void CacheParameters();
  bool dying_ = false;
  int idForwardRun_ = -1, idAttackThrow_ = -1, idVictory_ = -1;
};

// Put on the object of a melee hero's hit shape: reports the shape's own contacts to the
// hero above it, so only strikes of the weapon count.
class HeroHitShape : public zd::Behaviour {
 public:
  void OnTriggerEnter(zd::Collider& other) override;
};

}  // namespace game
