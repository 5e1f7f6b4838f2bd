/*
 * Walks a monster to the barrier, takes hits for it and ends its life. Update checks in order for
 * the end of the game, the freeze, the bonus level's final phase and death; only then does
 * ActionMonster fight a melee hero in reach or walk on. Hits arrive through Damage, which leads to
 * dead when health runs out, and dead reports to the session and orders the removal. Touching the
 * barrier leads through attackHero to a lost level after a delay. Postures are animator flags set
 * through SetBools.
 */
#include "combat/idle_hunt_monster_controller.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "combat/combat_links.h"
#include "combat/combat_paths.h"
#include "combat/damage_text.h"
#include "combat/freeze_all_enemies.h"
#include "combat/idle_hunt_hero_controller.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/sound_manager.h"
#include "session/idle_hero_game_manager.h"

namespace game {

namespace {

// Tells SetBools to leave a flag as it is; 0 clears it and any other value sets it.
constexpr int kUntouched = -1;

float FrameTime() { return zd::Engine::Get().time.deltaTime; }

bool IsBonusLevel() {
  const idleHeroGameManager* s = combat::Session();
  return s && s->isBonusLevel;
}

void PlayHitSound() {
  if (!combat::IsMusicOn()) return;
  if (SoundManager* s = combat::Sound()) s->TriggerEnemyAudioBtn();
}

}  // namespace

idleHuntMonsterController::idleHuntMonsterController() {
  // What an asset's clip may call by name.
  BindOperation("findAtkHero", [this] { findAtkHero(); });
}

// [SECTION] lifecycle

void idleHuntMonsterController::Awake() {
  currentHealth = startHealth;
  oriScale = transform().localScale;
  animator = gameObject().GetComponent<zd::Animator>();
}

void idleHuntMonsterController::OnEnable() {
  if (zd::GameObject* fx = _Effect.Get()) zd::Engine::Get().Destroy(fx);
  currentHealth = startHealth;
  // currentHP is the fill image of the health bar; the number itself is currentHealth.
  if (currentHP) {
    ShowHealthBar(true);
    SetHealthFill(startHealth > 0 ? currentHealth / startHealth : 0);
  }
}

void idleHuntMonsterController::Start() {
  // Both lists are rebuilt from the rigidbodies below. Only parts tagged as body or head become
  // aim points, from which a thrower picks one at random.
  bodyParts.clear();
  bodyHitPosList.clear();
  for (zd::Rigidbody* body : gameObject().GetComponentsInChildren<zd::Rigidbody>(true)) {
    bodyParts.emplace_back(body);
    zd::GameObject& part = body->gameObject();
    if (part.CompareTag(combat::kTagBody) || part.CompareTag(combat::kTagHead))
      bodyHitPosList.emplace_back(&part);
  }
}

void idleHuntMonsterController::OnDisable() {
  transform().localScale = oriScale;
  if (boosCrown) boosCrown->SetActive(false);
  CancelInvoke();
  // The boss mark goes with the scale and the crown, so an object shown again is an ordinary
  // monster until it is marked anew.
  isBoss = false;
  runstop();
}

void idleHuntMonsterController::Update() {
  if (combat::IsGameOver()) return;
  if (FreezeAllEnemies::Active()) {
    UpdateFreeze(true);
    return;
  }
  // Runs on every frame without a freeze, which is how the animator comes back on and the effect
  // goes away once the freeze ends.
  UpdateFreeze(false);
  const bool bonus = IsBonusLevel();
  // In a bonus level isDie starts a last stand, not the death: the monster attacks on the spot
  // until MaxTimerDie has passed and then dies. Later calls to dead return at once.
  if (bonus && isDie) {
    timerDie += FrameTime();
    if (timerDie >= MaxTimerDie)
      dead();
    else
      attackStart();
    return;
  }
  if (!bonus && currentHealth <= 0) return;
  ActionMonster();
}

void idleHuntMonsterController::UpdateFreeze(bool frozen) {
  zd::Engine& engine = zd::Engine::Get();
  if (frozen) {
    if (zd::Animator* a = animator.Get()) a->SetEnabled(false);
    if (!DongBangPlayer) {
      // Attached at the template's own local position and rotation.
      DongBangPlayer = engine.Instantiate(combat::kEffectDongBang, &transform());
    }
    return;
  }
  if (zd::Animator* a = animator.Get()) a->SetEnabled(true);
  if (zd::GameObject* fx = DongBangPlayer.Get()) engine.Destroy(fx);
  DongBangPlayer.Reset();
}

void idleHuntMonsterController::ActionMonster() {
  if (!IsMove) return;
  zd::GameObject* heroObject = playerNear.Get();
  auto* hero = heroObject ? heroObject->GetComponent<idleHuntHeroController>() : nullptr;
  // Only a living melee hero within reach stops the walk. When it dies or moves off, the next
  // frame walks on.
  if (hero && hero->typePlayer == TYPE_PLAYER::NEAR && hero->currentHP > 0 &&
      zd::Distance(heroObject->transform.position(), transform().position()) <= kFightReach) {
    attackStart();
    return;
  }
  transform().localRotation = zd::Quat::Identity();
  runStart();
  transform().SetPosition(
      zd::MoveTowards(transform().position(), currDestinationPos, speedEnemy * FrameTime()));
}

void idleHuntMonsterController::OnTriggerEnter(zd::Collider& other) {
  zd::GameObject& o = other.gameObject();
  if (o.CompareTag(combat::kTagBarrier)) {
    IsMove = false;
    attackStart();
    attackHero();
  }
  // A touch costs the hero a third of the monster's full health, whatever the monster has left: a
  // startHealth of 30 takes 10. Ranged heroes keep a currentHP of 0, so the check below spares
  // them.
  if (o.CompareTag(combat::kTagHero) && !isDie) {
    auto* hero = o.GetComponent<idleHuntHeroController>();
    if (hero && hero->currentHP > 0) hero->currentHP -= startHealth / 3;
  }
}

// [SECTION] called by others

void idleHuntMonsterController::startMoveToBarrior() {
  zd::Vec3 center = transform().position();
  if (const idleHeroGameManager* s = combat::Session()) center = s->mapCenter;
  // The monster keeps its own x, so a group walks in parallel lanes and does not crowd towards the
  // centre.
  currDestinationPos = {transform().position().x, center.y, center.z};
  IsMove = true;
}

void idleHuntMonsterController::Damage(float amount) {
  // NaN would pass through the clamp and then fail every comparison with 0, leaving a monster that
  // cannot die.
  if (std::isnan(amount)) {
    zd::Log::Error("monster: a hit of no number is ignored");
    return;
  }
  // Hits after death only keep the bar empty; they bring no effect, number or second death.
  if (currentHealth <= 0) {
    SetHealthFill(0);
    return;
  }
  zd::Engine& engine = zd::Engine::Get();
  if (zd::GameObject* fx = combat::Spawn(combat::kEffectDamageEnemy,
                                         transform().position() + zd::Vec3{0, kHitEffectHeight, 0},
                                         zd::Quat::Identity())) {
    // HurtFlash finds the models to light, and the boss mark, through this parent.
    fx->transform.SetParent(&transform(), true);
    engine.Destroy(fx, kHitEffectLife);
  }
  // The clamp makes an overkill land on exactly 0, which the test below relies on: 10 health less
  // 15 becomes 0, not -5.
  currentHealth = std::clamp(currentHealth - amount, 0.0f, std::max(startHealth, 0.0f));
  spawnTxtEffect(amount);
  if (currentHealth != 0) {
    if (zd::Animator* a = animator.Get()) a->Play("hurt");
    PlayHitSound();
  } else if (IsBonusLevel()) {
    // The final phase: every drop to zero refills a fifth, so hits cannot kill it.
    isDie = true;
    currentHealth = startHealth / 5;
  } else {
    dead();
  }
  // Set after the branches so that a bonus refill shows: the bar jumps back to 0.2 and not to
  // empty.
  SetHealthFill(startHealth > 0 ? currentHealth / startHealth : 0);
  if (idleHeroGameManager* s = combat::Session()) s->startRefreshUI();
}

// [SECTION] postures and events

void idleHuntMonsterController::SetBools(int running, int walking, int attacking, int deadPose) {
  zd::Animator* a = animator.Get();
  if (!a) return;
  if (running != kUntouched) a->SetBool("isRunning", running != 0);
  if (walking != kUntouched) a->SetBool("isWalking", walking != 0);
  if (attacking != kUntouched) a->SetBool("isAttacking", attacking != 0);
  if (deadPose != kUntouched) a->SetBool("isDead", deadPose != 0);
}

void idleHuntMonsterController::runStart() { SetBools(1, 0, 0, 0); }
// Leaves isDead alone, whereas the run and stop postures clear it.
void idleHuntMonsterController::attackStart() { SetBools(0, 0, 1, kUntouched); }
void idleHuntMonsterController::runstop() { SetBools(0, 0, 0, 0); }

void idleHuntMonsterController::dead() {
  // Keeps a monster from being taken off CURRENT_ENEMY_HP or reported to the session twice.
  if (deathDone_) return;
  deathDone_ = true;
  PlayHitSound();
  idleHeroGameManager* session = combat::Session();
  if (session) session->CURRENT_ENEMY_HP -= 1;
  SetBools(0, kUntouched, 0, 1);
  ShowHealthBar(false);
  // The object stays for a while so that the death pose can be seen.
  Invoke("deadOut", kDeadOutDelay, [this] { deadOut(); });

  float lift = 0;
  // Half the box's height lifts the blast above the monster's own position: a box 2 units high
  // gives 1. Without a box the blast starts at the position itself.
  if (auto* box = gameObject().GetComponent<zd::BoxCollider>()) lift = box->bounds().Size().y / 2;
  if (session && !session->rabbitConinBlastPrefab.empty())
    combat::Spawn(session->rabbitConinBlastPrefab, transform().position() + zd::Vec3{0, lift, 0},
                  zd::Quat::Euler(0, 0, 0));

  // The session decides whether this was the level's last monster.
  if (session) session->MonsterDied(this);
  if (isBoss) {
    if (zd::GameObject* crown = boosCrown.Get()) {
      if (session && !session->boosCrownEffectPrefab.empty())
        combat::Spawn(session->boosCrownEffectPrefab, crown->transform.position(),
                      crown->transform.rotation());
      crown->SetActive(false);
    }
  }
}

void idleHuntMonsterController::deadOut() { zd::Engine::Get().Destroy(&gameObject()); }

void idleHuntMonsterController::attackHero() {
  // A monster that has no health left when it touches the barrier does not cost the level.
  if (currentHealth <= 0) return;
  if (idleHeroGameManager* s = combat::Session()) s->BarrierReached();
  // waitLose: every contact starts its own; the session keeps the first result only.
  StartSequence().Wait(kLoseDelay).Do([] {
    // Looked up again because the session may have gone during the wait.
    idleHeroGameManager* s = combat::Session();
    if (!s) return;
    if (zd::ParticleEffect* p = s->DamageEnemy.Get()) p->Play();
    s->showLevelResult(false);
  });
}

void idleHuntMonsterController::findAtkHero() {
  if (idleHeroGameManager* s = combat::Session()) s->ShowScratch();
  if (idleHeroGameManager* s = combat::Session()) s->showLevelResult(false);
}

void idleHuntMonsterController::spawnTxtEffect(float amount) {
  const idleHeroGameManager* s = combat::Session();
  if (!s || s->monsterDmgNormalTxtEffect.empty()) return;
  zd::GameObject* popup = zd::Engine::Get().Instantiate(s->monsterDmgNormalTxtEffect);
  if (!popup) return;
  // The template's own rotation is kept.
  popup->transform.SetPosition(transform().position() + zd::Vec3{0, kPopupHeight, 0});
  if (auto* text = popup->GetComponentInChildren<zd::Text>(true))
    text->text = FormatDamageText(amount);
}

// [SECTION] helpers

void idleHuntMonsterController::ShowHealthBar(bool shown) {
  zd::Image* fill = currentHP.Get();
  if (!fill) return;
  // The image is only the fill, so its parent is switched to show or hide the bar as a whole.
  if (zd::Transform* bar = fill->transform().parent()) bar->gameObject().SetActive(shown);
}

void idleHuntMonsterController::SetHealthFill(float fill) {
  if (zd::Image* image = currentHP.Get()) image->SetFillAmount(fill);
}

void idleHuntMonsterController::Describe(nlohmann::ordered_json& out) const {
  out["currentHealth"] = currentHealth;
  out["startHealth"] = startHealth;
  out["IsMove"] = IsMove;
  if (isBoss) out["isBoss"] = true;
  if (isDie) out["isDie"] = true;
  if (deathDone_) out["dead"] = true;
}

}  // namespace game
