#include "platform/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace zd {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
  // Backends rely on the range; a NaN would poison a mixer.
  for (float& s : samples_) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

std::vector<float> AudioClip::FadeOut(size_t offset, bool loop) const {
  std::vector<float> out;
  const size_t n = samples_.size();
  if (n == 0 || (!loop && offset >= n)) return out;
  offset %= n;
  const size_t count = loop ? kFadeSamples : std::min(kFadeSamples, n - offset);
  out.reserve(count);
  constexpr double kPi = 3.141592653589793;
  for (size_t i = 0; i < count; ++i) {
    // A half cosine down to 0 at the fade's last sample: no corner at either end.
    const double gain = 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i + 1) / count);
    out.push_back(static_cast<float>(samples_[(offset + i) % n] * gain));
  }
  return out;
}

}  // namespace zd
