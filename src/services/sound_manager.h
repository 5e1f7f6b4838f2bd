// The game's short sound effects: one source per effect, one operation per effect. Each
// operation decides for itself whether to play: the music switch of the save record, and
// whether the same effect is still sounding (so rapid hits make one sound at a time).
// The first manager that starts is the instance and survives scene loads; a later one
// stays idle.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class AudioSource;
}

namespace game {

class SoundManager : public zd::Behaviour {
 public:
  static zd::Handle<SoundManager> instance;

  zd::Handle<zd::AudioSource> Click_Audio;
  zd::Handle<zd::AudioSource> Win_Audio;
  zd::Handle<zd::AudioSource> Lose_Audio;
  zd::Handle<zd::AudioSource> MergePlayer_Audio;
  zd::Handle<zd::AudioSource> Attack_Audio;
  zd::Handle<zd::AudioSource> TriggerEnemy_Audio;
  zd::Handle<zd::AudioSource> GunShoot_Audio;
  zd::Handle<zd::AudioSource> ReloadingBullet_Audio;
  zd::Handle<zd::AudioSource> Exploin_Audio;

  void Awake() override;

  void ClickAudioBtn();
  void GunShootAudioBtn();
  void ReloadBulletAudioBtn();
  void StopReloadBulletAudioBtn();
  void ExploinAudioBtn();
  void AttackAudioBtn();
  void TriggerEnemyAudioBtn();
  void MergePlayerAudioBtn();
  void WinGameSound();
  void LoseGameSound();

  // Vibrates once when the session allows it (isPhoneVibrate).
  static void Vibrate();

  // The save record's music switch, read through the session; on when there is no
  // record yet (a new game's setting).
  static bool IsMusicOn();

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace game
