// What a sound output must offer: voices started from clips, their volume and pause, a
// pause of everything, the master volume, and the device's vibration. The sources keep
// the playing state themselves; a backend only makes it heard.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_clip.h"

namespace zd {

using VoiceId = uint32_t;  // 0: none

class AudioBackend {
 public:
  // Uninstalls itself when it is Audio's backend.
  virtual ~AudioBackend();

  // Starts the clip from its beginning (held while the global pause is on). 0 when it
  // cannot be played.
  virtual VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  // The calls below ignore ids of voices that ended or never were.
  virtual void StopVoice(VoiceId voice) = 0;
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  virtual void PauseVoice(VoiceId voice, bool paused) = 0;
  // Holds every voice (the global pause); a voice paused by itself stays paused after.
  virtual void SetPaused(bool paused) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  // One short vibration of the device, where it has one.
  virtual void Vibrate() = 0;
};

}  // namespace zd
