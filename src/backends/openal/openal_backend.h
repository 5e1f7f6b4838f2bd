// Sound through OpenAL: each voice is an AL source playing the clip's samples (copied once
// per clip into an AL buffer). Where no audio device exists Open() fails and the game runs
// silent: the sources keep their own time without a backend.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio_backend.h"

// The device and context types are named differently across OpenAL versions: take them
// from the header rather than declaring them here.
#include <AL/alc.h>

namespace zd {

class OpenAlBackend : public AudioBackend {
 public:
  // At most this many sounds at once; a sound beyond it is skipped.
  static constexpr size_t kMaxVoices = 32;
  // At most this many fades of cut sounds at once; a cut beyond it is not faded.
  static constexpr size_t kMaxFades = 8;

  OpenAlBackend() = default;
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  // Opens the default output device. False (logged) when there is none.
  bool Open();
  bool isOpen() const { return context_ != nullptr; }
  // Holds every sound while the application is away (minimised), apart from the game's
  // own pause and the voices' pauses.
  void Suspend(bool suspended);

  VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void StopVoice(VoiceId voice) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void PauseVoice(VoiceId voice, bool paused) override;
  void SetPaused(bool paused) override;
  void SetMasterVolume(float volume) override;
  void Vibrate() override {}

 private:
  struct Voice {
    VoiceId id;
    unsigned source;
    bool paused;
    std::shared_ptr<const AudioClip> clip;
    bool loop;
  };
  // A cut sound's last few milliseconds, faded, on a source and buffer of its own.
  struct Fade {
    unsigned source;
    unsigned buffer;
  };
  struct ClipBuffer {
    std::shared_ptr<const AudioClip> clip;  // keeps the key's clip alive
    unsigned buffer;
  };
  Voice* Find(VoiceId id);
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  // Frees the sources of voices and fades that played to their end.
  void Reap();
  unsigned TakeSource();
  // Plays the voice's next samples under a fade, to stand in for it once it is cut.
  void StartFade(const Voice& v);
  void Apply(const Voice& v);
  void Release(size_t index);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::vector<Voice> voices_;
  std::vector<Fade> fades_;
  std::vector<unsigned> freeSources_;
  std::unordered_map<const AudioClip*, ClipBuffer> buffers_;
  VoiceId nextId_ = 1;
  bool paused_ = false;
  bool suspended_ = false;
  // Holds and applies the mixer's updates together (AL_SOFT_deferred_updates), so a cut
  // and its fade start in the same mix; null where the extension is missing.
  void (*deferUpdates_)() = nullptr;
  void (*processUpdates_)() = nullptr;
};

}  // namespace zd
