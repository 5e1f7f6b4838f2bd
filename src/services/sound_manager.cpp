/*
 * Plays each sound effect on its own audio source; which guards apply, the music switch or the
 * still-sounding test, differs from effect to effect. The file-local Play and Playing accept an
 * empty handle, so an effect without a source is skipped. Awake claims the shared instance.
 */
#include "services/sound_manager.h"

#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "session/idle_hero_game_manager.h"

namespace game {

zd::Handle<SoundManager> SoundManager::instance;

namespace {

void Play(const zd::Handle<zd::AudioSource>& source) {
  if (source) source->Play();
}

bool Playing(const zd::Handle<zd::AudioSource>& source) { return source && source->isPlaying(); }

}  // namespace

void SoundManager::Awake() {
  // A later manager returns before it reaches the root, so its hierarchy is not marked to survive
  // scene loads.
  if (instance) return;
  instance = this;
  transform().root().gameObject().dontDestroyOnLoad = true;
}

bool SoundManager::IsMusicOn() {
  const idleHeroGameManager* session = idleHeroGameManager::Instance.Get();
  if (!session || !session->record()) return true;
  return session->record()->isMusicOn;
}

void SoundManager::Vibrate() {
  const idleHeroGameManager* session = idleHeroGameManager::Instance.Get();
  // Without a session nothing vibrates, whereas IsMusicOn answers true in that case.
  if (session && session->isPhoneVibrate) zd::Audio::Vibrate();
}

void SoundManager::ClickAudioBtn() {
  if (IsMusicOn()) Play(Click_Audio);
}

void SoundManager::GunShootAudioBtn() {
  // The handle is tested here because SetVolume dereferences it before playback starts.
  if (!IsMusicOn() || !GunShoot_Audio) return;
  GunShoot_Audio->SetVolume(0);
  GunShoot_Audio->Play();
}

void SoundManager::ReloadBulletAudioBtn() {
  if (!Playing(ReloadingBullet_Audio) && IsMusicOn()) Play(ReloadingBullet_Audio);
}

void SoundManager::StopReloadBulletAudioBtn() {
  // The music switch is not asked, so a reload sound can still be stopped after the switch was
  // turned off.
  if (Playing(ReloadingBullet_Audio)) ReloadingBullet_Audio->Stop();
}

void SoundManager::ExploinAudioBtn() {
  if (!Playing(Exploin_Audio) && IsMusicOn()) Play(Exploin_Audio);
}

void SoundManager::AttackAudioBtn() { Play(Attack_Audio); }

void SoundManager::TriggerEnemyAudioBtn() {
  if (!Playing(TriggerEnemy_Audio)) Play(TriggerEnemy_Audio);
}

void SoundManager::MergePlayerAudioBtn() {
  if (IsMusicOn() && !Playing(MergePlayer_Audio)) Play(MergePlayer_Audio);
}

void SoundManager::WinGameSound() {
  if (!Playing(Win_Audio)) Play(Win_Audio);
}

void SoundManager::LoseGameSound() {
  if (!Playing(Lose_Audio)) Play(Lose_Audio);
}

void SoundManager::Describe(nlohmann::ordered_json& out) const {
  out["isInstance"] = instance.Get() == this;
}

}  // namespace game
