// A sound: mono float samples at a fixed rate. Clips are immutable and shared
// (std::shared_ptr<const AudioClip>) between the sources that play them and the backend
// that copies their samples into its own buffers.
#pragma once

#include <string>
#include <vector>

namespace zd {

class AudioClip {
 public:
  static constexpr int kSampleRate = 22050;

  AudioClip(std::string name, std::vector<float> samples);

  const std::string& name() const { return name_; }
  // Mono, kSampleRate per second, each in [-1, 1].
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return kSampleRate; }
  size_t sampleCount() const { return samples_.size(); }
  double length() const { return static_cast<double>(samples_.size()) / kSampleRate; }

  // Samples of a fade out: 15 ms, long enough that a cut does not click, short enough
  // that a restart still sounds at once.
  static constexpr size_t kFadeSamples = kSampleRate * 15 / 1000;
  // What follows sample `offset` for kFadeSamples (wrapping when looping; shorter at the
  // end of a clip that does not loop) under a fade that reaches silence at its last
  // sample: played in place of a sound that is stopped or restarted while it sounds.
  std::vector<float> FadeOut(size_t offset, bool loop) const;

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace zd
