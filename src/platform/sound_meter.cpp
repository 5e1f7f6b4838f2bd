#include "platform/sound_meter.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace zd {

namespace {

constexpr double kPi = 3.141592653589793;

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  double Step(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// One second-order section; q = 1/sqrt(2) is the second-order Butterworth.
Biquad Section(int rate, double hz, bool highPass, double q = 0.7071067811865476) {
  const double k = std::tan(kPi * hz / rate);
  const double norm = 1 / (1 + k / q + k * k);
  Biquad f;
  if (highPass) {
    f.b0 = norm;
    f.b1 = -2 * norm;
  } else {
    f.b0 = k * k * norm;
    f.b1 = 2 * f.b0;
  }
  f.b2 = f.b0;
  f.a1 = 2 * (k * k - 1) * norm;
  f.a2 = (1 - k / q + k * k) * norm;
  return f;
}

// The two stages of the K-weighting: a high shelf for the head and a high-pass at 38 Hz.
// Coefficients follow from the filters' analogue shapes at any sample rate.
void KWeighting(int rate, Biquad& shelf, Biquad& highPass) {
  {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gain / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    shelf.b0 = (vh + vb * k / q + k * k) / a0;
    shelf.b1 = 2 * (k * k - vh) / a0;
    shelf.b2 = (vh - vb * k / q + k * k) / a0;
    shelf.a1 = 2 * (k * k - 1) / a0;
    shelf.a2 = (1 - k / q + k * k) / a0;
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    highPass.b0 = 1;
    highPass.b1 = -2;
    highPass.b2 = 1;
    highPass.a1 = 2 * (k * k - 1) / a0;
    highPass.a2 = (1 - k / q + k * k) / a0;
  }
}

double Lufs(double meanSquare) {
  return meanSquare > 0 ? std::max(SoundMeter::kSilence, -0.691 + 10 * std::log10(meanSquare))
                        : SoundMeter::kSilence;
}

void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Energy of the K-weighted sound per `step` samples, whole steps only; `rest` gets the
// energy after the last. Each filter must run sample after sample, so a long sound is
// taken as four stretches side by side (the processor works on them at once), each begun
// half a second early: by its own start the filters have forgotten where they began.
std::vector<double> StepEnergies(const std::vector<float>& x, int rate, size_t step, double& rest) {
  constexpr size_t kLanes = 4;
  const size_t steps = x.size() / step;
  const size_t warm = static_cast<size_t>(rate) / 2;
  std::vector<double> out;
  out.reserve(steps);
  rest = 0;
  if (steps < kLanes * 20) {
    Biquad shelf, highPass;
    KWeighting(rate, shelf, highPass);
    double sum = 0;
    size_t inStep = 0;
    for (float v : x) {
      const double y = highPass.Step(shelf.Step(v));
      sum += y * y;
      if (++inStep == step) {
        out.push_back(sum);
        sum = 0;
        inStep = 0;
      }
    }
    rest = sum;
    return out;
  }
  const size_t perLane = (steps + kLanes - 1) / kLanes;  // steps; the last lane has fewer
  Biquad shelf[kLanes], highPass[kLanes];
  for (size_t l = 0; l < kLanes; ++l) KWeighting(rate, shelf[l], highPass[l]);
  std::vector<double> lanes(kLanes * perLane, 0.0);
  double sum[kLanes] = {};
  for (size_t i = 0; i < warm + perLane * step; ++i) {
    for (size_t l = 0; l < kLanes; ++l) {
      // Before the sound and past its last whole step the lanes read silence.
      const size_t start = l * perLane * step;
      const size_t at = start + i;
      const float v = at >= warm && at - warm < steps * step ? x[at - warm] : 0.0f;
      const double y = highPass[l].Step(shelf[l].Step(v));
      if (i >= warm) sum[l] += y * y;
    }
    if (i >= warm && (i - warm + 1) % step == 0) {
      const size_t k = (i - warm + 1) / step - 1;
      for (size_t l = 0; l < kLanes; ++l) {
        lanes[l * perLane + k] = sum[l];
        sum[l] = 0;
      }
    }
  }
  out.assign(lanes.begin(), lanes.begin() + static_cast<std::ptrdiff_t>(steps));
  return out;
}

}  // namespace

double SoundMeter::PeakDb(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak > 0 ? std::max(kSilence, 20 * std::log10(static_cast<double>(peak))) : kSilence;
}

double SoundMeter::Loudness(const std::vector<float>& samples, int rate) {
  if (samples.empty() || rate <= 0) return kSilence;
  // Energy per 100 ms step; a block is four steps.
  const size_t step = static_cast<size_t>(rate) / 10;
  double sum = 0;
  const std::vector<double> steps = StepEnergies(samples, rate, step, sum);
  std::vector<double> blocks;  // mean squares
  if (steps.size() < 4) {
    double all = sum;
    for (double e : steps) all += e;
    blocks.push_back(all / static_cast<double>(4 * step));
  } else {
    for (size_t i = 0; i + 4 <= steps.size(); ++i)
      blocks.push_back((steps[i] + steps[i + 1] + steps[i + 2] + steps[i + 3]) /
                       static_cast<double>(4 * step));
  }
  auto gatedMean = [&](double gate) {
    double total = 0;
    int n = 0;
    for (double b : blocks)
      if (Lufs(b) > gate) {
        total += b;
        ++n;
      }
    return n ? total / n : 0.0;
  };
  const double ungated = gatedMean(-70);
  if (ungated <= 0) return kSilence;
  return Lufs(gatedMean(Lufs(ungated) - 10));
}

double SoundMeter::ShareBelow(const std::vector<float>& samples, int rate, double hz) {
  // The fourth-order Butterworth's two sections: its low and high halves add up to all
  // of the energy at every frequency.
  constexpr double kQ1 = 0.5411961001461969, kQ2 = 1.3065629648763766;
  Biquad low1 = Section(rate, hz, false, kQ1), low2 = Section(rate, hz, false, kQ2);
  Biquad high1 = Section(rate, hz, true, kQ1), high2 = Section(rate, hz, true, kQ2);
  double below = 0, above = 0;
  for (float s : samples) {
    const double l = low2.Step(low1.Step(s));
    const double h = high2.Step(high1.Step(s));
    below += l * l;
    above += h * h;
  }
  return below + above > 0 ? below / (below + above) : 0.0;
}

std::vector<float> SoundMeter::HighPass(const std::vector<float>& samples, int rate, double hz) {
  Biquad f = Section(rate, hz, true);
  std::vector<float> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(f.Step(samples[i]));
  return out;
}

double SoundMeter::NonHarmonicDb(const std::vector<float>& samples, int rate, double hz,
                                 size_t from) {
  constexpr size_t kN = 8192;
  if (hz <= 0 || samples.size() < from + kN) return kSilence;
  std::vector<std::complex<double>> a(kN);
  for (size_t i = 0; i < kN; ++i) {
    // Blackman-Harris: its side lobes (-92 dB) keep a partial's leak off the others.
    const double x = 2 * kPi * static_cast<double>(i) / (kN - 1);
    const double w =
        0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    a[i] = w * static_cast<double>(samples[from + i]);
  }
  Fft(a);
  const double binHz = static_cast<double>(rate) / kN;
  double total = 0, off = 0;
  for (size_t b = 1; b < kN / 2; ++b) {
    const double e = std::norm(a[b]);
    total += e;
    const double f = static_cast<double>(b) * binHz;
    const double harmonic = f / hz;
    // The window's main lobe is four bins to each side; a little more for safety.
    if (harmonic < 0.5 || std::fabs(harmonic - std::round(harmonic)) * hz > 5 * binHz) off += e;
  }
  if (total <= 0) return kSilence;
  return off > 0 ? std::max(kSilence, 10 * std::log10(off / total)) : kSilence;
}

}  // namespace zd
