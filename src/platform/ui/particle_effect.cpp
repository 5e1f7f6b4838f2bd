/*
 * Keeps the play state and clock of an effect. Playing resets the clock, Update advances it while
 * playing, and a run that does not loop ends once the duration is reached. Stopping leaves the
 * clock at its last value until the next play.
 */
#include "platform/ui/particle_effect.h"

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace zd {

void ParticleEffect::PlaySelf() {
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  time_ = 0;
}

void ParticleEffect::Play(bool withChildren) {
  if (!withChildren) return PlaySelf();
  // Each effect makes its own active and enabled check, so a disabled one is skipped without
  // holding back the rest.
  for (ParticleEffect* e : gameObject().GetComponentsInChildren<ParticleEffect>()) e->PlaySelf();
}

void ParticleEffect::Stop(bool withChildren) {
  if (!withChildren) {
    playing_ = false;
    return;
  }
  for (ParticleEffect* e : gameObject().GetComponentsInChildren<ParticleEffect>(true))
    e->playing_ = false;
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) PlaySelf();
}

void ParticleEffect::OnDisable() { playing_ = false; }

void ParticleEffect::Update() {
  if (!playing_) return;
  const Time& t = Engine::Get().time;
  time_ += useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  // The clock of a looping effect is not wrapped; it grows past the duration.
  if (!loop && time_ >= duration) playing_ = false;
}

void ParticleEffect::Describe(nlohmann::ordered_json& out) const {
  out["isPlaying"] = playing_;
  if (loop) out["loop"] = true;
}

}  // namespace zd
