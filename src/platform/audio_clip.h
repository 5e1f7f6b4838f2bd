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

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace zd
