/*
 * Simulates playback by arithmetic on the engine's unscaled time instead of by running anything. A
 * voice stores the seconds heard so far and when its current span began; Played adds the two up on
 * demand, and Fold closes a span whenever a pause flag is about to change. Voices that have ended
 * stay listed until the next StartVoice clears them.
 */
#include "backends/null/null_audio.h"

#include <algorithm>

#include "platform/engine.h"

namespace zd {

namespace {
double Now() { return Engine::Exists() ? Engine::Get().time.unscaledTime : 0.0; }
}  // namespace

// Returns 0 for a missing clip; real ids count up from 1 and are not reused. Looping voices stay
// until StopVoice.
VoiceId NullAudioBackend::StartVoice(std::shared_ptr<const AudioClip> clip, float volume,
                                     bool loop) {
  if (!clip) return 0;
  // Forget voices that have ended, so a long run keeps a short list.
  voices_.erase(
      std::remove_if(voices_.begin(), voices_.end(),
                     [this](const Voice& v) { return !v.loop && Played(v) >= v.clip->length(); }),
      voices_.end());
  const VoiceId id = nextId_++;
  voices_.push_back({id, std::move(clip), volume, loop, false, 0.0, Now()});
  ++started_;
  return id;
}

void NullAudioBackend::StopVoice(VoiceId voice) {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [voice](const Voice& v) { return v.id == voice; }),
                voices_.end());
}

void NullAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

void NullAudioBackend::PauseVoice(VoiceId voice, bool paused) {
  Voice* v = Find(voice);
  if (!v || v->paused == paused) return;
  // Must come before the flag changes, as Played looks at it. Started at 10 and paused at 12:
  // played is 2. Resumed at 20, the pause adds nothing and since becomes 20, so at 21 Played gives
  // 3.
  Fold(*v);
  v->paused = paused;
}

void NullAudioBackend::SetPaused(bool paused) {
  if (paused_ == paused) return;
  for (Voice& v : voices_) Fold(v);
  paused_ = paused;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && Running(*v) && (v->loop || Played(*v) < v->clip->length());
}

size_t NullAudioBackend::PlayingCount() const {
  size_t n = 0;
  for (const Voice& v : voices_)
    if (IsPlaying(v.id)) ++n;
  return n;
}

const AudioClip* NullAudioBackend::VoiceClip(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->clip.get() : nullptr;
}

float NullAudioBackend::VoiceVolume(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0.0f;
}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

double NullAudioBackend::Played(const Voice& v) const {
  // Clamped at zero because the clock can go back, for instance to 0 when no engine exists.
  return v.played + (Running(v) ? std::max(0.0, Now() - v.since) : 0.0);
}

void NullAudioBackend::Fold(Voice& v) {
  v.played = Played(v);
  v.since = Now();
}

}  // namespace zd
