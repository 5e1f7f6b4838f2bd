// The headless audio output: plays nothing, keeps each voice's playing state by the
// engine's unscaled time, and counts vibrations, so tests can see what would be heard.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_backend.h"

namespace zd {

class NullAudioBackend : public AudioBackend {
 public:
  VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void StopVoice(VoiceId voice) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void PauseVoice(VoiceId voice, bool paused) override;
  void SetPaused(bool paused) override;
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }
  void Vibrate() override { ++vibrations_; }

  // Sounding now: started, not stopped, not paused, within the clip unless looping.
  bool IsPlaying(VoiceId voice) const;
  size_t PlayingCount() const;
  // The clip of a voice still known (not stopped or long ended); nullptr otherwise.
  const AudioClip* VoiceClip(VoiceId voice) const;
  float VoiceVolume(VoiceId voice) const;
  int startedVoices() const { return started_; }
  VoiceId lastVoice() const { return nextId_ - 1; }  // 0 before the first
  int vibrations() const { return vibrations_; }
  bool paused() const { return paused_; }
  float masterVolume() const { return masterVolume_; }

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    float volume;
    bool loop;
    bool paused;
    double played;  // seconds heard before `since`
    double since;   // engine unscaled time the current running span began
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  bool Running(const Voice& v) const { return !v.paused && !paused_; }
  double Played(const Voice& v) const;
  void Fold(Voice& v);

  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  int started_ = 0;
  int vibrations_ = 0;
  bool paused_ = false;
  float masterVolume_ = 1;
};

}  // namespace zd
