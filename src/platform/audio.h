// The game's audio as a whole: the global pause (every source holds, as when the player
// turns sound off), the master volume, the output backend, vibration and the library of
// synthesized clips. Main thread only.
//
// The state (pause, volume, backend, sources) is the running engine's: each engine starts
// unpaused at full volume with no backend. With no engine running the calls act on an
// engine-less state. The clip library is made once for the process: it never changes.
#pragma once

#include <vector>

#include "platform/audio_backend.h"
#include "platform/audio_clip_library.h"

namespace zd {

class AudioSource;

// What the calls below act on; each engine owns one.
struct AudioState {
  bool paused = false;
  float masterVolume = 1;
  AudioBackend* backend = nullptr;
  std::vector<AudioSource*> sources;
};

class Audio {
 public:
  // Sources keep their place while paused and go on from it afterwards; isPlaying() stays
  // true for a source that would be sounding.
  static void SetPaused(bool paused);
  static bool paused();
  // Clamped to [0, 1].
  static void SetMasterVolume(float volume);
  static float masterVolume();

  // Not owned; nullptr plays nothing (the sources still keep time). Sources already
  // playing go on silently: install the backend before the first sound.
  static void SetBackend(AudioBackend* backend);
  static AudioBackend* backend();

  static void Vibrate();

  // The game's clips by name (Synth::ClipNames()), made on first use.
  static AudioClipLibrary& clips();

  // Not paused, master volume 1, no backend. The clip library stays.
  static void Reset();

 private:
  friend class AudioSource;
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
};

}  // namespace zd
