/*
 * Runs the player's gun: firing, magazine and reload. Shots come by touch through ShooterTouch or,
 * with isAutoSungMay on, from Update's fire timer; both spend one bullet and end in SpawnBullets,
 * which hands mRunner to the new bullets as their target. An empty magazine raises
 * IsReloadingBullet, and Update alone counts the reload down and refills. Magazine size, reload
 * time and damage come from the stored levels of the selected gun.
 */
#include "combat/enemy_gun.h"

#include <nlohmann/json.hpp>
#include <string>

#include "combat/bullet_gun_enemy.h"
#include "combat/combat_links.h"
#include "persistence/game_stores.h"
#include "platform/engine.h"
#include "platform/ui/ui_text.h"
#include "services/sound_manager.h"
#include "session/idle_hero_game_manager.h"

namespace game {

zd::Handle<EnemyGun> EnemyGun::instance;

float EnemyGun::CurrentBulletDamage() {
  // Read from the preferences at each call, so a bullet deals the damage valid when it hits, not
  // when it was fired.
  GamePrefs prefs = GameStores::Get().prefs();
  const int32_t g = prefs.GetInt(PrefKeys::indexGunSelected);
  return BulletDamage(g, prefs.GetInt(PrefKeys::LevelDamage, g));
}

void EnemyGun::ReloadUI() {
  GamePrefs prefs = GameStores::Get().prefs();
  const int32_t g = prefs.GetInt(PrefKeys::indexGunSelected);
  // The size must be set before the refill and the label, which both use it.
  MAX_BULLET = MagazineSize(prefs.GetInt(PrefKeys::LevelBullet, g));
  MaxTimeReload = ReloadTime(prefs.GetInt(PrefKeys::LevelReload, g));
  currentNumberBullet = MAX_BULLET;
  RefreshLabel();
}

void EnemyGun::OnEnable() { instance = this; }

void EnemyGun::OnDisable() {
  // Every gun of the shop is built shown and all but the chosen one hidden at start:
  // touches must not go to a hidden gun.
  if (instance == this) instance = zd::Engine::Get().scene.FindObjectOfType<EnemyGun>();
}

void EnemyGun::Start() {
  ReloadUI();
  transform().SetEulerAngles({0, 180, 0});
  if (Bullet_Img) Bullet_Img->SetActive(false);
  ShowReloadIndicators(false);
}

void EnemyGun::Update() {
  idleHeroGameManager* s = combat::Session();
  if (combat::IsEndGame() || !s || !s->isGameStarted) return;
  if (Bullet_Img) Bullet_Img->SetActive(true);
  SoundManager* sound = combat::Sound();
  if (currentNumberBullet <= 0) {
    // Runs every frame while the magazine is empty, until the refill below stops the sound.
    if (sound) sound->ReloadBulletAudioBtn();
    IsReloadingBullet = true;
  } else if (s->isAutoSungMay) {
    mRunner = s->CurrentEnemyNear;
    if (mRunner) {
      FaceTarget();
      // Counts only while there is a target, and the partial wait carries over to the next one.
      timerFire += zd::Engine::Get().time.deltaTime;
      if (timerFire >= MaxTimerFire) {
        Shoot();
        // Time beyond the interval is dropped: a 0.42 s interval at 0.1 s per frame fires every
        // fifth frame.
        timerFire = 0;
      }
    }
  }
  // Tested after the block above, so a reload begins counting in the same frame the empty magazine
  // is noticed.
  if (IsReloadingBullet) {
    ShowReloadIndicators(true);
    timeReloading += zd::Engine::Get().time.deltaTime;
    if (timeReloading >= MaxTimeReload) {
      currentNumberBullet = MAX_BULLET;
      RefreshLabel();
      timeReloading = 0;
      IsReloadingBullet = false;
      if (sound) sound->StopReloadBulletAudioBtn();
    }
  } else {
    ShowReloadIndicators(false);
  }
}

void EnemyGun::ShooterTouch() {
  if (combat::IsEndGame()) return;
  if (currentNumberBullet <= 0) {
    IsReloadingBullet = true;  // the frame tick starts the reload sound
    return;
  }
  if (SoundManager* sound = combat::Sound()) sound->GunShootAudioBtn();
  currentNumberBullet -= 1;
  RefreshLabel();
  const idleHeroGameManager* s = combat::Session();
  mRunner = s ? s->CurrentEnemyNear : zd::Handle<zd::GameObject>();
  if (!mRunner) return;  // the shot is spent and nothing flies
  FaceTarget();
  SpawnBullets();
}

// Expects a bullet in the magazine and a gun already turned to mRunner; Update sees to both.
void EnemyGun::Shoot() {
  if (SoundManager* sound = combat::Sound()) sound->GunShootAudioBtn();
  currentNumberBullet -= 1;
  RefreshLabel();
  SpawnBullets();
}

void EnemyGun::SpawnBullets() {
  // One spent bullet sends a projectile from each muzzle present, so a shot can hit twice.
  for (const auto* muzzle : {&PointShooterLeft, &PointShooterRight}) {
    const zd::GameObject* m = muzzle->Get();
    if (!m) continue;
    zd::GameObject* b =
        combat::Spawn(BulletGunEnemy, m->transform.position(), m->transform.rotation());
    if (!b) continue;
    // The game:: prefix names the component type, as the plain name is the template path passed to
    // Spawn above.
    if (auto* bullet = b->GetComponent<game::BulletGunEnemy>()) bullet->target = mRunner;
  }
}

void EnemyGun::FaceTarget() {
  if (const zd::GameObject* t = mRunner.Get()) transform().LookAt(t->transform.position());
}

void EnemyGun::RefreshLabel() {
  if (zd::Text* t = NumberBullet_Txt.Get())
    t->text = std::to_string(currentNumberBullet) + "/" + std::to_string(MAX_BULLET);
}

void EnemyGun::ShowReloadIndicators(bool shown) {
  // Called every frame, so indicators already in the wanted state are left alone.
  for (const auto& i : listReload_Txt)
    if (zd::GameObject* g = i.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

void EnemyGun::Describe(nlohmann::ordered_json& out) const {
  out["currentNumberBullet"] = currentNumberBullet;
  out["MAX_BULLET"] = MAX_BULLET;
  if (IsReloadingBullet) out["reloading"] = true;
}

}  // namespace game
