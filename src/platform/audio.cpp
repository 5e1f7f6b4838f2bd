#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_source.h"
#include "platform/engine.h"

namespace zd {

namespace {

AudioState& EngineLessState() {
  static AudioState* state = new AudioState;  // never freed: sources may outlive statics
  return *state;
}

AudioState& State() { return Engine::Exists() ? Engine::Get().audio() : EngineLessState(); }

}  // namespace

AudioBackend::~AudioBackend() {
  if (Audio::backend() == this) Audio::SetBackend(nullptr);
}

void Audio::SetPaused(bool paused) {
  AudioState& s = State();
  if (s.paused == paused) return;
  // Sources measure their time while audio runs: close the running span first.
  for (AudioSource* source : s.sources) source->Fold();
  s.paused = paused;
  if (s.backend) s.backend->SetPaused(paused);
}

bool Audio::paused() { return State().paused; }

void Audio::SetMasterVolume(float volume) {
  AudioState& s = State();
  s.masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (s.backend) s.backend->SetMasterVolume(s.masterVolume);
}

float Audio::masterVolume() { return State().masterVolume; }

void Audio::SetBackend(AudioBackend* backend) {
  AudioState& s = State();
  if (s.backend == backend) return;
  // Voices of the old backend mean nothing to the new one.
  for (AudioSource* source : s.sources) source->voice_ = 0;
  s.backend = backend;
  if (backend) {
    backend->SetMasterVolume(s.masterVolume);
    backend->SetPaused(s.paused);
  }
}

AudioBackend* Audio::backend() { return State().backend; }

void Audio::Vibrate() {
  if (AudioBackend* b = State().backend) b->Vibrate();
}

AudioClipLibrary& Audio::clips() {
  static AudioClipLibrary library = [] {
    AudioClipLibrary l;
    l.AddSynthesized();
    return l;
  }();
  return library;
}

void Audio::Reset() {
  SetBackend(nullptr);  // first: the old backend may already be gone
  SetPaused(false);
  SetMasterVolume(1);
}

void Audio::Register(AudioSource* source) { State().sources.push_back(source); }

void Audio::Unregister(AudioSource* source) {
  // A source made with no engine running may go while one runs, or the other way round.
  for (AudioState* s : {&State(), &EngineLessState()}) {
    auto& v = s->sources;
    v.erase(std::remove(v.begin(), v.end(), source), v.end());
  }
}

}  // namespace zd
