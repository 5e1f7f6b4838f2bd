// Makes the game's sounds from a few parameters at start-up, so no sound files ship.
// Rendering is deterministic: noise comes from a generator seeded by the patch. Square
// and saw are band-limited; each game clip is levelled to a loudness of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"

namespace zd {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One tone: an oscillator (optionally mixed with noise) under an envelope.
struct SynthNote {
  double start = 0;  // seconds into the clip
  double duration = 0.1;
  Wave wave = Wave::Sine;
  float frequency = 440;   // Hz at the note's start
  float endFrequency = 0;  // Hz at its end (exponential glide); 0: no glide
  float volume = 0.5f;     // peak amplitude
  float attack = 0.005f;   // seconds to reach the peak
  float decay = 0;         // exponential fall per second after the attack; 0: none
  float release = 0.02f;   // seconds of fade before the note ends (no click)
  float noise = 0;         // 0..1: share of seeded noise mixed into the oscillator
  float lowpassHz = 0;     // one-pole low-pass over the note; 0: none
  float highpassHz = 0;    // one-pole high-pass after it; 0: none
  float drive = 0;         // soft saturation: harmonics that carry a low note; 0: none
};

struct SynthPatch {
  std::string name;
  double length = 0;  // seconds; notes are cut at the end
  uint64_t seed = 1;
  std::vector<SynthNote> notes;
  float loudness = 0;  // LUFS (SoundMeter::Loudness) the clip is levelled to; 0: as mixed
  bool loop = false;   // notes past the end sound over the start, so the loop joins
};

class Synth {
 public:
  // Mixes the notes, levels the mix to the patch's loudness (never above -1.4 dBFS) and
  // clamps the result to [-1, 1].
  static AudioClip Render(const SynthPatch& patch);
  // The game's clips: "click", "coin", "merge", "shot", "reload", "explosion", "hit",
  // "attack", "win", "lose" and the looping "music".
  static const std::vector<std::string>& ClipNames();
  // The patch of one of those names; an empty patch (no notes) for any other name.
  static SynthPatch Patch(std::string_view name);
  // Render(Patch(name)); nullptr (logged) for a name the synth does not know.
  static std::shared_ptr<const AudioClip> Make(std::string_view name);
};

}  // namespace zd
