/*
 * Runs a hero through the fight: Update decides each frame and sets animator flags, and events in
 * the animation clips call back the operations that strike or throw. A ranged hero goes from
 * TryAttack through Attack and a short random delay to shotSpear; the clip then calls
 * startShotSpear, which spawns the projectile, and finishShot, which frees the hero for the next
 * throw. A melee hero claims a monster through PickMonster, and ActionPlayer moves it and picks
 * its pose, while clip events open and close its hit shape. Targets, damage and health tables come
 * from the session.
 */
#include "combat/idle_hunt_hero_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "combat/bullets.h"
#include "combat/combat_links.h"
#include "combat/combat_paths.h"
#include "combat/idle_hunt_monster_controller.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "platform/ui/ui_image.h"
#include "services/sound_manager.h"
#include "session/idle_hero_game_manager.h"

namespace game {

namespace {

float Now() { return static_cast<float>(zd::Engine::Get().time.time); }

// Entry level - 1 of a per-level table; the nearest entry (logged) when the level is
// beyond it, 0 when the table is empty.
float LevelEntry(const std::vector<float>& table, int32_t level, const char* name) {
  if (table.empty()) {
    zd::Log::Error(std::string("hero: the table ") + name + " is empty");
    return 0;
  }
  int32_t i = level - 1;
  if (i < 0 || i >= static_cast<int32_t>(table.size())) {
    zd::Log::Error(std::string("hero: level ") + std::to_string(level) + " is beyond the table " +
                   name);
    // With ten entries, level 12 gives index 11, clamped to 9, the last entry; level 0 gives the
    // first.
    i = std::clamp(i, 0, static_cast<int32_t>(table.size()) - 1);
  }
  return table[static_cast<size_t>(i)];
}

// Acts only on a change, so it can be called every frame without switching the object again. An
// empty handle is ignored.
void Show(const zd::Handle<zd::GameObject>& g, bool shown) {
  if (zd::GameObject* o = g.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

bool IsShown(const zd::Handle<zd::GameObject>& g) {
  const zd::GameObject* o = g.Get();
  return o && o->activeInHierarchy();
}

}  // namespace

idleHuntHeroController::idleHuntHeroController() {
  // Animation events reach the hero by name.
  BindOperation("startShotSpear", [this] { startShotSpear(); });
  BindOperation("finishShot", [this] { finishShot(); });
  BindOperation("AttackPlayerNear", [this] { AttackPlayerNear(); });
  BindOperation("CancelAttackPlayerNear", [this] { CancelAttackPlayerNear(); });
  BindOperation("AnimationRun", [this] { AnimationRun(); });
  BindOperation("deadOut", [this] { deadOut(); });
}

// [SECTION] lifecycle

void idleHuntHeroController::Awake() {
  // The first attack may come at once.
  lastAttackTime = -repeatAttackDelay;
}

void idleHuntHeroController::Start() {
  heroAnimatior = gameObject().GetComponent<zd::Animator>();
  CacheParameters();
  // The hit shape stays off until a clip event opens it, and the health bar stays hidden until the
  // first ActionPlayer shows it.
  if (isMelee()) {
    SetHitShape(false);
    Show(ObjectHP, false);
  }
}

// Called from Start, and from SetPose when a pose is wanted earlier. Without an animator the ids
// stay -1, and SetPose returns before using them.
void idleHuntHeroController::CacheParameters() {
  if (!heroAnimatior) heroAnimatior = gameObject().GetComponent<zd::Animator>();
  if (zd::Animator* a = heroAnimatior.Get()) {
    idForwardRun_ = a->ParameterId("forwardRun");
    idAttackThrow_ = a->ParameterId("attackThrow");
    idVictory_ = a->ParameterId("victory");
  }
}

void idleHuntHeroController::OnEnable() {
  // The board position is restored a moment after the hero is shown; OnDisable cancels this call
  // together with a waiting throw.
  Invoke("stopNavFunc", kStopNavDelay, [this] { transform().localPosition = oriLocalPostion; });
  Show(shieldBack, true);
  Show(shieldHand, false);
}

void idleHuntHeroController::OnDisable() { CancelInvoke(); }

void idleHuntHeroController::Update() {
  // Once the fight has ended nothing below runs. On a win only melee heroes take the victory pose
  // here; on a loss every hero hides itself.
  if (const FightState* fight = combat::Fight(); fight && fight->endGame()) {
    if (isMelee() && fight->stage() == FightState::Stage::Won) victoryStart();
    if (fight->stage() == FightState::Stage::Lost) gameObject().SetActive(false);
    return;
  }
  idleHeroGameManager* s = combat::Session();
  if (!s || !s->isGameStarted || !s->isCameraToFightPos) return;
  if (!isMelee()) {
    TryAttack();
    return;
  }
  // A maximum of 0 means health has not been filled yet. This has to come before the death check:
  // currentHP also starts at 0, and the hero would die on its first tick.
  if (MAX_HP == 0) MAX_HP = currentHP = LevelEntry(s->HP_PlayerNear, heroLevel, "HP_PlayerNear");
  if (currentHP <= 0) {
    Die();
    return;
  }
  if (IsShown(ObjectHP) && ObjectHP->transform.childCount() > 0)
    if (auto* fill = ObjectHP->transform.GetChild(0)->gameObject().GetComponent<zd::Image>())
      fill->SetFillAmount(MAX_HP > 0 ? currentHP / MAX_HP : 0);
  auto claimedLive = [this] {
    const zd::GameObject* m = currentEnemyNear.Get();
    return m && m->activeInHierarchy();
  };
  // The claim is kept while its monster is active, so the hero does not switch targets each frame.
  // If the first pick finds nothing live, the hero takes the running pose and tries once more.
  if (!claimedLive()) PickMonster();
  if (!claimedLive()) {
    SetPose(true, false);
    PickMonster();
  }
  ActionPlayer();
}

// Update calls this every frame until the object is gone, so each step must bear repeating: the
// state check keeps the clip from restarting, the erase finds nothing the second time, and dying_
// lets the delayed removal be ordered once.
void idleHuntHeroController::Die() {
  if (zd::Animator* a = heroAnimatior.Get(); a && !a->IsInState("die2")) a->Play("die2");
  SetHitShape(false);  // a fallen hero strikes no more
  if (IsShown(ObjectHP) && ObjectHP->transform.childCount() > 0)
    if (auto* fill = ObjectHP->transform.GetChild(0)->gameObject().GetComponent<zd::Image>())
      fill->SetFillAmount(0);
  if (idleHeroGameManager* s = combat::Session()) {
    auto& list = s->currHeroList;
    list.erase(std::remove(list.begin(), list.end(), zd::Handle<idleHuntHeroController>(this)),
               list.end());
  }
  if (!dying_) {
    dying_ = true;
    zd::Engine::Get().Destroy(&gameObject(), kDeadRemoveDelay);
  }
}

// [SECTION] attack agent

bool idleHuntHeroController::CanAttack() const {
  return lastAttackTime + repeatAttackDelay < Now();
}

// Begins a throw but spawns nothing: the projectile appears only when the attack clip reaches its
// startShotSpear event.
void idleHuntHeroController::Attack(zd::Vec3 /*targetPosition*/) {
  if (combat::IsMusicOn())
    if (SoundManager* s = combat::Sound()) s->AttackAudioBtn();
  lastAttackTime = Now();
  ShowShieldInHand(true);
  // Drops a throw still waiting, so one hero has at most one queued.
  CancelInvoke("shotSpear");
  Invoke("shotSpear", zd::Engine::Get().random.Range(0.0f, kMaxThrowDelay),
         [this] { shotSpear(); });
  // Stays set until finishShot or AnimationRun, and TryAttack starts no other throw meanwhile,
  // even when the repeat delay is over.
  isHeroStartShot = true;
}

// [SECTION] fighting

bool idleHuntHeroController::TryAttack() {
  idleHeroGameManager* s = combat::Session();
  zd::GameObject* target = s ? s->CurrentEnemyNear.Get() : nullptr;
  if (!target) return false;
  const zd::Vec3 own = transform().position();
  const zd::Vec3 at = target->transform.position();
  // The aim point is put at the hero's own height, so it turns on the spot without tilting. It
  // turns even when the target is out of reach.
  transform().LookAt({at.x, own.y, at.z});
  // With a delay of 0.5, Awake sets the last attack to -0.5; the sum is 0, so any later time
  // passes.
  if (zd::Distance(own, at) <= attackDistance && Now() > lastAttackTime + repeatAttackDelay &&
      s->isCameraToFightPos && !isHeroStartShot) {
    Attack(at);
    return true;
  }
  return false;
}

void idleHuntHeroController::PickMonster() {
  idleHeroGameManager* s = combat::Session();
  currentEnemyNear = s ? s->FindClosestEnemyList(&gameObject()) : nullptr;
  zd::Random& r = zd::Engine::Get().random;
  const float x = r.Range(-0.5f, 0.5f);
  const float z = r.Range(0.3f, 0.8f);
  // Drawn once per pick and not per frame, so the hero heads for a steady spot near its monster,
  // up to 0.5 to either side. A claim replaced inside ActionPlayer keeps the old offset.
  posRandom = {x, 0, z};
}

void idleHuntHeroController::ActionPlayer() {
  // One time only, on the first fight tick that gets here: the hero's scale tween plays and its
  // health bar appears.
  if (!isBig) {
    isBig = true;
    for (auto* tween : gameObject().GetComponents<zd::TweenAnimation>())
      if (tween->animationId == kScaleTweenId) tween->DOPlay();
    zd::Log::Info("TweenNearScale");
    Show(ObjectHP, true);
  }
  idleHeroGameManager* s = combat::Session();
  // A dead claim is replaced at once; the bound keeps a pool of dead monsters from
  // looping for ever.
  const size_t attempts = s ? s->currMonsterList.size() + s->listGoEnemys.size() + 1 : 1;
  // If the two lists hold 3 and 2 entries, attempts is 6: the first claim and five replacements
  // are looked at, then the claim is given up until the next frame.
  for (size_t attempt = 0;; ++attempt) {
    zd::GameObject* monster = currentEnemyNear.Get();
    if (!monster) {
      SetHitShape(false);
      SetPose(true, false);
      return;
    }
    auto* m = monster->GetComponent<idleHuntMonsterController>();
    if (monster->activeInHierarchy() && m && m->currentHealth > 0) {
      if (zd::Distance(transform().position(), monster->transform.position()) > kMeleeReach) {
        SetHitShape(false);
        SetPose(true, false);
      } else {
        // The hit shape is left alone here. The clip's events open and close it, and switching it
        // off each frame would cancel the strike.
        SetPose(false, true);
      }
      break;
    }
    SetHitShape(false);
    SetPose(true, false);
    if (attempt + 1 >= attempts || !s) {
      currentEnemyNear.Reset();
      return;
    }
    currentEnemyNear = s->FindClosestEnemyList(&gameObject());
  }
  // The loop is left by break only with an active monster that has health, so the handle needs no
  // new check.
  zd::GameObject* monster = currentEnemyNear.Get();
  const zd::Vec3 at = monster->transform.position();
  transform().LookAt(at);
  // The hero keeps closing in on its offset spot while it strikes. A frame of 0.1 s moves it at
  // most 0.23 units at the default speed.
  transform().SetPosition(zd::MoveTowards(transform().position(), at + posRandom,
                                          speedPlayer * zd::Engine::Get().time.deltaTime));
}

// Only asks for the attack pose; the clip does the rest.
void idleHuntHeroController::shotSpear() { SetPose(false, true); }

// Looked up at each call, so a changed level or table counts from the next hit. Without a session
// the hit is worth 0.
float idleHuntHeroController::HitDamage() const {
  const idleHeroGameManager* s = combat::Session();
  if (!s) return 0;
  switch (typePlayer) {
    case TYPE_PLAYER::NEAR:
      return LevelEntry(s->Damage_PlayerNear, heroLevel, "Damage_PlayerNear");
    case TYPE_PLAYER::FAR:
      return LevelEntry(s->Damage_PlayerFar, heroLevel, "Damage_PlayerFar");
    case TYPE_PLAYER::MAGE:
      return LevelEntry(s->Damage_PlayerPhep, heroLevel, "Damage_PlayerPhep");
  }
  return 0;
}

void idleHuntHeroController::OnHitShapeEnter(zd::Collider& other) {
  if (!isMelee()) return;
  const zd::GameObject* shape = AttackColliderObj.Get();
  const zd::Collider* hitShape = shape ? shape->GetComponent<zd::Collider>() : nullptr;
  // A touch counts only while the shape is enabled, that is, during the part of the clip that
  // strikes.
  if (!hitShape || !hitShape->enabled()) return;
  zd::GameObject& o = other.gameObject();
  // The punch effect needs only the monster tag; damage also needs the monster's controller on the
  // same object.
  if (!o.CompareTag(combat::kTagMonster)) return;
  const zd::GameObject* hand = handSpear.Get();
  combat::Spawn(combat::kEffectPunchPlayer,
                hand ? hand->transform.position() : transform().position(), zd::Quat::Identity());
  if (auto* monster = o.GetComponent<idleHuntMonsterController>()) monster->Damage(HitDamage());
}

void HeroHitShape::OnTriggerEnter(zd::Collider& other) {
  // The search starts at the parent, since the hero sits above the shape's own object. Without a
  // hero the contact is dropped.
  zd::Transform* up = transform().parent();
  auto* hero = up ? up->gameObject().GetComponentInParent<idleHuntHeroController>() : nullptr;
  if (hero) hero->OnHitShapeEnter(other);
}

// [SECTION] attack events

void idleHuntHeroController::AttackPlayerNear() {
  if (isMelee()) SetHitShape(true);
}

void idleHuntHeroController::CancelAttackPlayerNear() {
  if (isMelee()) SetHitShape(false);
}

void idleHuntHeroController::startShotSpear() {
  // The same clip event serves both kinds. For a melee hero this opens the hit shape and the check
  // below ends the call; for a ranged hero it does nothing.
  AttackPlayerNear();
  idleHeroGameManager* s = combat::Session();
  zd::GameObject* target = s ? s->CurrentEnemyNear.Get() : nullptr;
  if (combat::IsEndGame() || isMelee() || !target) return;
  const std::string* path = nullptr;
  if (attrib.type == HERO_TYPE::SPEAR)
    path = &spearPrefab;
  else if (attrib.type == HERO_TYPE::BOW || attrib.type == HERO_TYPE::CROSSBOW)
    path = &arrowPrefab;
  if (!path) return;  // a sword throws nothing
  const zd::GameObject* from = shotPos.Get();
  const zd::Transform& at = from ? from->transform : transform();
  zd::GameObject* spear = combat::Spawn(*path, at.position(), at.rotation());
  if (!spear) return;
  currSpear = spear;
  auto* bullets = spear->GetComponent<Bullets>();
  if (!bullets) {
    zd::Log::Error("hero: the projectile template \"" + *path + "\" has no Bullets; removed");
    zd::Engine::Get().Destroy(spear);
    return;
  }
  currShotSpeed = s->baseMaxPower;
  bullets->speed = currShotSpeed;
  zd::GameObject* part = nullptr;
  if (auto* monster = target->GetComponent<idleHuntMonsterController>();
      monster && !monster->bodyHitPosList.empty()) {
    const int n = static_cast<int>(monster->bodyHitPosList.size());
    part = monster->bodyHitPosList[static_cast<size_t>(zd::Engine::Get().random.Range(0, n))].Get();
    if (part) hitPointPos = part->transform.position();
  }
  bullets->startSpearFly(hitPointPos, HitDamage(), part);
  // The spear in the hand disappears as the thrown one leaves, and finishShot brings it back.
  Show(handSpear, false);
  s->spearList.emplace_back(spear);
}

// A melee hero only closes its hit shape here. A ranged hero also gets its weapon back and may
// throw again.
void idleHuntHeroController::finishShot() {
  CancelAttackPlayerNear();
  if (isMelee()) return;
  SetPose(true, false);
  Show(handSpear, true);
  ShowShieldInHand(false);
  isHeroStartShot = false;
}

void idleHuntHeroController::AnimationRun() {
  SetPose(true, false);
  isHeroStartShot = false;
}

void idleHuntHeroController::deadOut() {
  if (idleHeroGameManager* s = combat::Session(); s && s->judgeAllHeroDeath())
    s->showLevelResult(false);
  zd::Engine::Get().Destroy(&gameObject());
}

// [SECTION] poses

void idleHuntHeroController::victoryStart() {
  // This comes first because it puts a ranged hero into the running pose, which the next line must
  // clear.
  finishShot();
  SetPose(false, false);
  if (zd::Animator* a = heroAnimatior.Get()) a->SetBool(idVictory_, true);
}

void idleHuntHeroController::IdleStart() {
  SetPose(false, false);
  if (zd::Animator* a = heroAnimatior.Get()) a->SetBool(idVictory_, false);
}

void idleHuntHeroController::SetPose(bool forwardRun, bool attackThrow) {
  // Poses may be asked for before the first frame tick (the session's level end).
  if (!heroAnimatior) CacheParameters();
  zd::Animator* a = heroAnimatior.Get();
  if (!a) return;
  a->SetBool(idForwardRun_, forwardRun);
  a->SetBool(idAttackThrow_, attackThrow);
}

void idleHuntHeroController::SetHitShape(bool enabled) {
  zd::GameObject* holder = AttackColliderObj.Get();
  if (!holder) return;
  // Every collider on the holder switches together, which lets OnHitShapeEnter judge by just one
  // of them.
  holder->ForEachComponent<zd::Collider>([enabled](zd::Collider& c) { c.SetEnabled(enabled); });
}

void idleHuntHeroController::ShowShieldInHand(bool inHand) {
  Show(shieldBack, !inHand);
  Show(shieldHand, inHand);
}

void idleHuntHeroController::Describe(nlohmann::ordered_json& out) const {
  out["typePlayer"] = static_cast<int32_t>(typePlayer);
  out["heroLevel"] = heroLevel;
  out["areaID"] = areaID;
  if (isMelee()) out["currentHP"] = currentHP;
  if (isHeroStartShot) out["isHeroStartShot"] = true;
}

}  // namespace game
