#include "platform/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace zd {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
  // Backends rely on the range; a NaN would poison a mixer.
  for (float& s : samples_) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

}  // namespace zd
