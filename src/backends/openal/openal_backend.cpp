/*
 * Plays clips on OpenAL sources. StartVoice uploads a clip's samples once, takes a source and
 * returns an id by which the later calls find the voice; StopVoice cuts the voice and lets a short
 * fade on another source finish it. Sources move between voices_, fades_ and freeSources_, and
 * Reap, which StartVoice and StopVoice run, brings back those that have ended. A voice sounds
 * while its own pause, the game's pause and the suspension are all off, and Apply turns these
 * three flags into play or pause. No voice starts before Open has succeeded.
 */
#include "backends/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio.h"
#include "platform/log.h"

namespace zd {

namespace {

// Linux without a sound card or a sound server (containers, CI): OpenAL would only find
// that out after the sound libraries have printed a page of errors.
bool NoAudioDevice() {
#ifdef __linux__
  namespace fs = std::filesystem;
  // With an error_code a failed check counts as "not there" instead of throwing.
  std::error_code ec;
  if (fs::exists("/dev/snd", ec) || std::getenv("PULSE_SERVER")) return false;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::string dir(run);
    if (fs::exists(dir + "/pulse/native", ec) || fs::exists(dir + "/pipewire-0", ec)) return false;
  }
  return true;
#else
  return false;
#endif
}

// 16-bit samples: every OpenAL has them, float ones need an extension.
std::vector<int16_t> Pcm16(const std::vector<float>& in) {
  // Clamped before scaling because a sample of 1.5 would become about 49150, more than an int16_t
  // holds; clamped, it becomes 32767. A sample of -1 becomes -32767.
  std::vector<int16_t> pcm(in.size());
  for (size_t i = 0; i < in.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

}  // namespace

OpenAlBackend::~OpenAlBackend() {
  // Detached even when Open failed, so that Audio does not keep a pointer to a destroyed backend.
  if (Audio::backend() == this) Audio::SetBackend(nullptr);
  if (!context_) return;
  // Sources go before buffers: OpenAL refuses to delete a buffer that is still attached to a
  // source.
  for (const Voice& v : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (const Fade& f : fades_) {
    alSourceStop(f.source);
    alDeleteSources(1, &f.source);
    alDeleteBuffers(1, &f.buffer);
  }
  for (unsigned s : freeSources_) alDeleteSources(1, &s);
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  // The context has to be released before it is destroyed, and the device closes only once its
  // contexts are gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenAlBackend::Open() {
  if (context_) return true;
  if (NoAudioDevice()) {
    Log::Info("sound: no audio device, running silent");
    return false;
  }
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    Log::Info("sound: no audio device, running silent");
    return false;
  }
  context_ = alcCreateContext(device_, nullptr);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    Log::Error("sound: cannot start OpenAL on the audio device, running silent");
    // Both pointers go back to null, since a non-null context_ is what the other methods take as
    // "open".
    if (context_) alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    return false;
  }
#ifndef __EMSCRIPTEN__
  // The browser applies the calls of one task together anyway (and has no alGetProcAddress).
  if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
    deferUpdates_ = reinterpret_cast<void (*)()>(alGetProcAddress("alDeferUpdatesSOFT"));
    processUpdates_ = reinterpret_cast<void (*)()>(alGetProcAddress("alProcessUpdatesSOFT"));
    // Both functions or neither: updates deferred without a way to process them would stay held
    // back.
    if (!deferUpdates_ || !processUpdates_) deferUpdates_ = processUpdates_ = nullptr;
  }
#endif
  return true;
}

OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// Returns the clip's AL buffer, or 0 when the upload fails. A failure is not stored, so the clip's
// next start tries again.
unsigned OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) return it->second.buffer;
  const std::vector<int16_t> pcm = Pcm16(clip->samples());
  unsigned buffer = 0;
  // Clears any older error, so the check below judges these two calls alone.
  alGetError();
  alGenBuffers(1, &buffer);
  // The size is in bytes, two for each sample: 1000 samples give 2000.
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
               clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("sound: clip \"" + clip->name() + "\" cannot be loaded");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(clip.get(), ClipBuffer{clip, buffer});
  return buffer;
}

// Erasing shifts the voices behind this one, so indices and pointers into voices_ taken earlier no
// longer hold. The buffer is detached before the source goes back to the pool; the clip's buffer
// itself stays for later voices.
void OpenAlBackend::Release(size_t index) {
  const unsigned source = voices_[index].source;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  freeSources_.push_back(source);
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void OpenAlBackend::Reap() {
  // Runs from the back because Release erases: the entries still to be visited keep their indices.
  for (size_t i = voices_.size(); i-- > 0;) {
    ALint state = 0;
    alGetSourcei(voices_[i].source, AL_SOURCE_STATE, &state);
    // A voice started while the game is paused is still AL_INITIAL, and a held one is AL_PAUSED;
    // both stay.
    if (state == AL_STOPPED) Release(i);
  }
  for (size_t i = fades_.size(); i-- > 0;) {
    ALint state = 0;
    alGetSourcei(fades_[i].source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) continue;
    alSourceStop(fades_[i].source);
    alSourcei(fades_[i].source, AL_BUFFER, 0);
    // Unlike a clip's buffer, a fade's belongs to it alone and goes with it, once the source has
    // let go of it.
    alDeleteBuffers(1, &fades_[i].buffer);
    freeSources_.push_back(fades_[i].source);
    fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Returns 0 when OpenAL gives no more sources. A pooled source keeps the settings of its last use,
// so callers set everything they rely on.
unsigned OpenAlBackend::TakeSource() {
  if (!freeSources_.empty()) {
    const unsigned source = freeSources_.back();
    freeSources_.pop_back();
    return source;
  }
  unsigned source = 0;
  alGetError();
  alGenSources(1, &source);
  return alGetError() == AL_NO_ERROR ? source : 0;
}

void OpenAlBackend::StartFade(const Voice& v) {
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  // Only a sound being heard clicks when cut; a held one fades when it goes on.
  if (state != AL_PLAYING || !v.clip || fades_.size() >= kMaxFades) return;
  ALint offset = 0;
  alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
  // The tail is cut from the clip at the voice's current sample, and the loop flag goes along
  // because a looping voice has more to play past the clip's end.
  const std::vector<float> tail = v.clip->FadeOut(static_cast<size_t>(std::max(0, offset)), v.loop);
  if (tail.empty()) return;
  const std::vector<int16_t> pcm = Pcm16(tail);
  unsigned buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
               v.clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return;
  }
  // Taken last, so that the earlier returns have no source to give back.
  const unsigned source = TakeSource();
  if (!source) {
    alDeleteBuffers(1, &buffer);
    return;
  }
  // The fade starts at the voice's present gain; at another one the change of level would itself
  // be heard.
  ALfloat gain = 1;
  alGetSourcef(v.source, AL_GAIN, &gain);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, AL_FALSE);
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSourcef(source, AL_GAIN, gain);
  alSourcePlay(source);
  fades_.push_back(Fade{source, buffer});
}

// Brings the source in line with the flags and does nothing when it already is. A source in
// AL_STOPPED matches neither test, so ending a pause does not replay a sound that had finished.
void OpenAlBackend::Apply(const Voice& v) {
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  const bool audible = !v.paused && !paused_ && !suspended_;
  if (audible && (state == AL_INITIAL || state == AL_PAUSED)) alSourcePlay(v.source);
  if (!audible && state == AL_PLAYING) alSourcePause(v.source);
}

VoiceId OpenAlBackend::StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!context_ || !clip || clip->sampleCount() == 0) return 0;
  // Ended voices are cleared before the count: with 32 listed and one finished, the new sound
  // still gets a place.
  Reap();
  if (voices_.size() >= kMaxVoices) return 0;
  const unsigned buffer = BufferFor(clip);
  if (!buffer) return 0;
  const unsigned source = TakeSource();
  if (!source) return 0;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D placement: the game's sounds are flat
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
  // A pooled source was left in AL_STOPPED, from which Apply does not play; rewinding puts it back
  // to AL_INITIAL.
  alSourceRewind(source);
  const Voice v{nextId_++, source, false, clip, loop};
  // 0 is the answer for "no voice", so a counter that wraps round goes on from 1.
  if (nextId_ == 0) nextId_ = 1;
  voices_.push_back(v);
  Apply(v);
  return v.id;
}

void OpenAlBackend::StopVoice(VoiceId id) {
  if (!Find(id)) return;
  Reap();  // room for the fade; a voice that had ended goes here, with nothing to fade
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == id) {
      if (deferUpdates_) deferUpdates_();
      // StartFade reads the voice's state, position and gain, so it has to run before Release
      // stops the source.
      StartFade(voices_[i]);
      Release(i);
      if (processUpdates_) processUpdates_();
      return;
    }
}

void OpenAlBackend::SetVoiceVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) alSourcef(v->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlBackend::PauseVoice(VoiceId id, bool paused) {
  if (Voice* v = Find(id)) {
    v->paused = paused;
    Apply(*v);
  }
}

void OpenAlBackend::SetPaused(bool paused) {
  // The voices' own paused flags are left alone: a voice paused by itself stays silent when the
  // game goes on.
  paused_ = paused;
  for (const Voice& v : voices_) Apply(v);
}

void OpenAlBackend::Suspend(bool suspended) {
  suspended_ = suspended;
  for (const Voice& v : voices_) Apply(v);
}

void OpenAlBackend::SetMasterVolume(float volume) {
  if (context_) alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace zd
