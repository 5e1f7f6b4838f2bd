// Plays a clip on its object. The playing state follows the clip's length in unscaled
// time (the time scale does not slow sounds), so code can ask isPlaying() without a
// backend; the backend only makes it heard.
//
// Set clip, loop and playOnAwake while building the object (in a batch): playOnAwake
// plays when the source becomes active and enabled. A source that becomes inactive or
// disabled stops.
#pragma once

#include <memory>

#include "platform/audio_backend.h"
#include "platform/audio_clip.h"
#include "platform/component.h"

namespace zd {

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Read by Play.
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;

  // Clamped to [0, 1]; applies to the sound playing now too.
  void SetVolume(float volume);
  float volume() const { return volume_; }

  // From the start, also when already playing or paused. Nothing (logged) without a clip
  // or while the source is inactive or disabled.
  void Play();
  void Stop();
  // Pause holds the place; UnPause goes on from it. Both do nothing when there is nothing
  // to pause or resume.
  void Pause();
  void UnPause();

  // Started, not stopped or paused, and before the clip's end unless looping. The global
  // pause (Audio::SetPaused) holds the time but does not clear it.
  bool isPlaying() const;
  bool isPaused() const { return playing_ && paused_; }
  // Seconds into the clip.
  double time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(nlohmann::ordered_json& out) const override;

 private:
  friend class Audio;
  bool Running() const;
  double Position() const;  // seconds since Play, pauses left out
  // Adds the running span up to now to the position (before anything changes Running).
  void Fold();
  void StopVoice();

  float volume_ = 1;
  bool playing_ = false;  // between Play and Stop
  bool paused_ = false;
  bool looping_ = false;  // loop as read by Play
  double length_ = 0;     // of the clip taken by Play
  double position_ = 0;
  double since_ = 0;  // unscaled engine time Position is measured from
  VoiceId voice_ = 0;
};

}  // namespace zd
