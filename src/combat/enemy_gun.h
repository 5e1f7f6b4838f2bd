// The player's own gun (despite the name): aims at the monster nearest the session, fires
// a pair of homing bullets per shot, empties its magazine and reloads. It fires on each
// new touch, or by itself when auto fire is on. Magazine, reload time and damage follow
// the gun's three upgrade levels in the preference store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class GameObject;
class Text;
}  // namespace zd

namespace game {

class EnemyGun : public zd::Behaviour {
 public:
  std::string BulletGunEnemy;  // the bullet template (resource path)
  zd::Handle<zd::GameObject> PointShooterLeft;
  zd::Handle<zd::GameObject> PointShooterRight;
  int32_t currentNumberBullet = 0;
  int32_t MAX_BULLET = 10;
  zd::Handle<zd::Text> NumberBullet_Txt;
  zd::Handle<zd::GameObject> mRunner;  // target of the latest shot
  float timerFire = 0;
  float MaxTimerFire = 0.42f;
  bool IsReloadingBullet = false;
  std::vector<zd::Handle<zd::GameObject>> listReload_Txt;
  zd::Handle<zd::GameObject> Bullet_Img;
  float MaxTimeReload = 2.5f;
  float timeReloading = 0;

  // The gun that receives touch shots: the one that became active last (or, once that
  // one is hidden, a gun still shown).
  static zd::Handle<EnemyGun> instance;

  // Magazine, reload time and damage per bullet of gun g at the given upgrade levels.
  static int32_t MagazineSize(int32_t levelBullet) { return levelBullet + 9; }
  static float ReloadTime(int32_t levelReload) {
    return 2.0f - 0.05f * static_cast<float>(levelReload - 1);
  }
  static float BulletDamage(int32_t gun, int32_t levelDamage) {
    return static_cast<float>(2 * gun + 9 + levelDamage);
  }
  // Damage per bullet of the selected gun, read from the preference store now.
  static float CurrentBulletDamage();

  // Re-reads the selected gun's levels and refills the magazine. A running reload still
  // completes.
  void ReloadUI();
  // One manual shot.
  void ShooterTouch();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void Describe(nlohmann::ordered_json& out) const override;

 private:
  void RefreshLabel();
  void Shoot();
  void SpawnBullets();
  void FaceTarget();
  void ShowReloadIndicators(bool shown);
};

}  // namespace game
