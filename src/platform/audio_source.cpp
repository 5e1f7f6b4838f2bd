/*
 * Tracks playback by clock arithmetic: position_ holds the seconds already counted and since_ the
 * engine time from which a running span is added, so the state holds without a backend. Play
 * resets this clock and starts a voice; Pause and UnPause fold the running span into position_
 * before they flip paused_. Voice calls need both a non-zero voice_ and an installed backend.
 */
#include "platform/audio_source.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {

namespace {
double Now() { return Engine::Exists() ? Engine::Get().time.unscaledTime : 0.0; }
}  // namespace

AudioSource::AudioSource() { Audio::Register(this); }

AudioSource::~AudioSource() {
  StopVoice();
  Audio::Unregister(this);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (voice_)
    if (AudioBackend* b = Audio::backend()) b->SetVoiceVolume(voice_, volume_);
}

void AudioSource::Play() {
  if (!clip) {
    Log::Error("audio source on \"" + gameObject().name + "\" has no clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Error("audio source on \"" + gameObject().name + "\" cannot play while inactive");
    return;
  }
  // Must come before voice_ is overwritten, or the old voice would sound on with no id left to
  // stop it.
  StopVoice();
  playing_ = true;
  paused_ = false;
  looping_ = loop;
  length_ = clip->length();
  position_ = 0;
  since_ = Now();
  if (AudioBackend* b = Audio::backend()) voice_ = b->StartVoice(clip, volume_, looping_);
}

void AudioSource::Stop() {
  StopVoice();
  playing_ = false;
  paused_ = false;
  position_ = 0;
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  Fold();
  paused_ = true;
  if (voice_)
    if (AudioBackend* b = Audio::backend()) b->PauseVoice(voice_, true);
}

void AudioSource::UnPause() {
  if (!isPaused()) return;
  // Still paused here, so position_ stays and only since_ moves to now. Without it the pause would
  // count as played: paused at 2 s and resumed 5 s later, the source would stand at 7 s.
  Fold();
  paused_ = false;
  if (voice_)
    if (AudioBackend* b = Audio::backend()) b->PauseVoice(voice_, false);
}

bool AudioSource::Running() const { return playing_ && !paused_ && !Audio::paused(); }

double AudioSource::Position() const {
  return position_ + (Running() ? std::max(0.0, Now() - since_) : 0.0);
}

void AudioSource::Fold() {
  position_ = Position();
  since_ = Now();
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_ || length_ <= 0) return false;
  return looping_ || Position() < length_;
}

double AudioSource::time() const {
  if (!playing_ || length_ <= 0) return 0;
  double p = Position();
  // Position keeps growing over the loops: 5 s into a looping 2 s clip gives 1.
  return looping_ ? std::fmod(p, length_) : std::min(p, length_);
}

void AudioSource::StopVoice() {
  if (!voice_) return;
  if (AudioBackend* b = Audio::backend()) b->StopVoice(voice_);
  voice_ = 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Describe(nlohmann::ordered_json& out) const {
  out["clip"] = clip ? clip->name() : std::string();
  out["playing"] = isPlaying();
  out["volume"] = std::round(static_cast<double>(volume_) * 1000) / 1000;
}

}  // namespace zd
