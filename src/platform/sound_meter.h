// Measures of a rendered sound: peak, integrated loudness (K-weighted and gated in the
// broadcast style) and how its energy splits around a frequency. The synth levels its
// clips with Loudness(); the tests and tools/sound_report check them with all of these.
#pragma once

#include <cstddef>
#include <vector>

namespace zd {

class SoundMeter {
 public:
  // Below any sound we make: the value for silence.
  static constexpr double kSilence = -120;

  // Highest |sample| in dB full scale.
  static double PeakDb(const std::vector<float>& samples);
  // Integrated loudness in LUFS over 400 ms blocks (75 % overlap), absolute gate -70,
  // relative gate -10 LU. A sound shorter than a block is one block with silence after
  // it, as the ear hears it: a short sound seems quieter than a long one at its level.
  static double Loudness(const std::vector<float>& samples, int rate);
  // Share (0..1) of the energy below hz (fourth-order Butterworth split).
  static double ShareBelow(const std::vector<float>& samples, int rate, double hz);
  // The sound through a second-order Butterworth high-pass at hz: what a small speaker
  // that plays nothing under hz leaves of it.
  static std::vector<float> HighPass(const std::vector<float>& samples, int rate, double hz);
  // For a steady note of fundamental hz: the energy off its harmonics against all of it,
  // in dB (aliasing folds partials onto such frequencies). Reads 8192 samples from
  // `from`; kSilence when there are too few.
  static double NonHarmonicDb(const std::vector<float>& samples, int rate, double hz,
                              size_t from = 0);
};

}  // namespace zd
