#include "platform/synth.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/sound_meter.h"

namespace zd {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Loudest sample a levelled clip may reach (-1.4 dBFS): room for the 16-bit rounding and
// for two sounds meeting.
constexpr double kCeiling = 0.85;

// The step a naive square or saw takes at a wrap, smoothed over the two samples around
// it: good for low notes, whose harmonics above half the sample rate are weak.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// Above this a square or saw is summed from its harmonics below half the sample rate:
// nothing folds back as an off-key tone. At most 36 partials (saw), 18 (square).
constexpr double kAdditiveFromHz = 300;

// One note's oscillator. Sines and summed partials turn a unit phasor rather than call
// sin() every sample; a gliding note sets its step anew each sample.
class Oscillator {
 public:
  // Points of one period in a table of a steady note's partials.
  static constexpr size_t kPeriod = 2048;

  Oscillator(Wave wave, double hz) : wave_(wave) { SetHz(hz); }

  // A steady note reads its summed partials from one period worked out before: the same
  // sound (reading a period at a steady rate adds only harmonics), far less work.
  void UsePeriod(const std::vector<float>* period) { period_ = period; }
  // One period of this oscillator's summed partials, kPeriod + 1 points (the last wraps).
  std::vector<float> Period() const {
    std::vector<float> out(kPeriod + 1);
    for (size_t j = 0; j < kPeriod; ++j) {
      const double x = kTwoPi * static_cast<double>(j) / kPeriod;
      out[j] = static_cast<float>(Partials(std::cos(x), std::sin(x)));
    }
    out[kPeriod] = out[0];
    return out;
  }
  bool Additive() const {
    return (wave_ == Wave::Square || wave_ == Wave::Saw) && hz_ >= kAdditiveFromHz;
  }

  void SetHz(double hz) {
    hz_ = hz;
    step_ = hz / AudioClip::kSampleRate;
    turnRe_ = std::cos(kTwoPi * step_);
    turnIm_ = std::sin(kTwoPi * step_);
    if (Additive() && std::fabs(hz - tunedHz_) > 0.002 * hz) Tune();
  }

  // The value at the current phase; then one sample on.
  double Next(Random& noise) {
    double v = 0;
    switch (wave_) {
      case Wave::Sine:
        v = im_;
        break;
      case Wave::Square:
      case Wave::Saw:
        if (period_) {
          const double at = phase_ * kPeriod;
          const auto i = std::min(static_cast<size_t>(at), kPeriod - 1);
          const double f = at - static_cast<double>(i);
          v = (*period_)[i] + f * ((*period_)[i + 1] - (*period_)[i]);
        } else {
          v = Additive() ? Partials(re_, im_) : Blep();
        }
        break;
      case Wave::Triangle:
        v = phase_ < 0.5 ? 4 * phase_ - 1 : 3 - 4 * phase_;
        break;
      case Wave::Noise:
        v = noise.Range(-1.0f, 1.0f);
        break;
    }
    phase_ += step_;
    if (phase_ >= 1) phase_ -= std::floor(phase_);
    const double re = re_ * turnRe_ - im_ * turnIm_;
    const double im = re_ * turnIm_ + im_ * turnRe_;
    // Keeps the phasor on the unit circle against rounding.
    const double norm = 1.5 - 0.5 * (re * re + im * im);
    re_ = re * norm;
    im_ = im * norm;
    return v;
  }

 private:
  // Weights of sin(k x): 1/k for a saw, odd k only for a square (stepped by two), from
  // the ideal waves' Fourier series. Partials near the limit fade in and out, so a glide
  // does not switch them on with a click.
  void Tune() {
    tunedHz_ = hz_;
    weights_.clear();
    const double nyquist = AudioClip::kSampleRate / 2.0;
    const bool square = wave_ == Wave::Square;
    const double scale = square ? 4 / kPi : -2 / kPi;
    for (int k = 1; k * hz_ < nyquist; k += square ? 2 : 1) {
      const double fade = std::min(1.0, (nyquist - k * hz_) / (0.1 * nyquist));
      weights_.push_back(scale * fade / k);
    }
  }

  // sin(k x) by the recurrence sin((k + d) x) = 2 cos(d x) sin(k x) - sin((k - d) x).
  // At the phase whose cosine and sine are re and im.
  double Partials(double re, double im) const {
    const bool square = wave_ == Wave::Square;
    const double c2 = square ? 2 * (2 * re * re - 1) : 2 * re;
    double prev = square ? -im : 0, cur = im, sum = 0;
    for (double w : weights_) {
      sum += w * cur;
      const double next = c2 * cur - prev;
      prev = cur;
      cur = next;
    }
    return sum;
  }

  double Blep() const {
    if (wave_ == Wave::Saw) return 2 * phase_ - 1 - PolyBlep(phase_, step_);
    double q = phase_ + 0.5;
    if (q >= 1) q -= 1;
    return (phase_ < 0.5 ? 1.0 : -1.0) + PolyBlep(phase_, step_) - PolyBlep(q, step_);
  }

  static constexpr double kPi = kTwoPi / 2;
  Wave wave_;
  double hz_ = 0, step_ = 0, phase_ = 0;
  double re_ = 1, im_ = 0, turnRe_ = 1, turnIm_ = 0;
  double tunedHz_ = -1;
  std::vector<double> weights_;
  const std::vector<float>* period_ = nullptr;
};

// The periods of the steady summed notes of one patch, by wave and pitch.
class Periods {
 public:
  const std::vector<float>* For(const Oscillator& osc, Wave wave, float hz) {
    for (const Entry& e : entries_)
      if (e.wave == wave && e.hz == hz) return &e.period;
    entries_.push_back({wave, hz, osc.Period()});
    return &entries_.back().period;
  }

 private:
  struct Entry {
    Wave wave;
    float hz;
    std::vector<float> period;
  };
  std::deque<Entry> entries_;  // stable addresses
};

// The note's own samples, `count` of them (its start plays no part).
std::vector<float> RenderNote(const SynthNote& n, size_t count, Random& noise, Periods& periods) {
  const double rate = AudioClip::kSampleRate;
  std::vector<float> out(count, 0.0f);
  // The glide and the decay as factors per sample: no exp() in the loop.
  const double glide = n.endFrequency > 0 && n.frequency > 0 && n.duration > 0
                           ? std::exp(std::log(static_cast<double>(n.endFrequency) / n.frequency) /
                                      n.duration / rate)
                           : 1.0;
  const double decayStep = n.decay > 0 ? std::exp(-static_cast<double>(n.decay) / rate) : 1.0;
  // One-pole filter coefficients for the cutoffs.
  const double smooth =
      n.lowpassHz > 0 ? 1.0 - std::exp(-kTwoPi * static_cast<double>(n.lowpassHz) / rate) : 1.0;
  const double keep =
      n.highpassHz > 0 ? std::exp(-kTwoPi * static_cast<double>(n.highpassHz) / rate) : 0.0;
  const double noiseMix = std::clamp(static_cast<double>(n.noise), 0.0, 1.0);
  const double drive = std::max(0.0, static_cast<double>(n.drive));
  const double driveNorm = drive > 0 ? 1 / std::tanh(drive) : 1.0;
  const size_t attackEnd = static_cast<size_t>(std::max(0.0, n.attack * rate));
  const size_t releaseLen = static_cast<size_t>(std::max(0.0, n.release * rate));
  Oscillator osc(n.wave, n.frequency);
  if (glide == 1.0 && osc.Additive()) osc.UsePeriod(periods.For(osc, n.wave, n.frequency));
  double hz = n.frequency;
  double filtered = 0, highIn = 0, high = 0;
  double fall = 1;
  for (size_t i = 0; i < count; ++i) {
    double v = osc.Next(noise);
    if (noiseMix > 0) v = v * (1 - noiseMix) + noiseMix * noise.Range(-1.0f, 1.0f);
    filtered += smooth * (v - filtered);
    v = filtered;
    if (n.highpassHz > 0) {
      high = keep * (high + v - highIn);
      highIn = v;
      v = high;
    }

    double env = 1;
    if (i < attackEnd) {
      env = static_cast<double>(i) / static_cast<double>(attackEnd);
    } else {
      env = fall;
      fall *= decayStep;
    }
    const size_t left = count - i;
    if (left < releaseLen) env *= static_cast<double>(left) / static_cast<double>(releaseLen);
    // Saturation after the envelope: the loud start gets the most harmonics.
    v = drive > 0 ? std::tanh(drive * v * env) * driveNorm : v * env;
    out[i] = static_cast<float>(v * n.volume);

    if (glide != 1.0) {
      hz *= glide;
      osc.SetHz(hz);
    }
  }
  return out;
}

bool SameButStart(const SynthNote& a, const SynthNote& b) {
  return a.duration == b.duration && a.wave == b.wave && a.frequency == b.frequency &&
         a.endFrequency == b.endFrequency && a.volume == b.volume && a.attack == b.attack &&
         a.decay == b.decay && a.release == b.release && a.noise == b.noise &&
         a.lowpassHz == b.lowpassHz && a.highpassHz == b.highpassHz && a.drive == b.drive;
}

// Notes met before are mixed again rather than rendered again (music repeats its
// notes); those with noise draw from the patch's generator in order, so are not kept.
class NoteCache {
 public:
  const std::vector<float>& Render(const SynthNote& n, size_t count, Random& noise) {
    const bool keep = n.wave != Wave::Noise && n.noise <= 0;
    if (keep)
      for (const Entry& e : entries_)
        if (e.count == count && SameButStart(e.note, n)) return e.samples;
    if (!keep) {
      scratch_ = RenderNote(n, count, noise, periods_);
      return scratch_;
    }
    entries_.push_back({n, count, RenderNote(n, count, noise, periods_)});
    return entries_.back().samples;
  }

 private:
  struct Entry {
    SynthNote note;
    size_t count;
    std::vector<float> samples;
  };
  std::vector<Entry> entries_;
  std::vector<float> scratch_;
  Periods periods_;
};

// Above the knee peaks are bent smoothly towards the ceiling, never past it.
float Limit(float x) {
  constexpr double kKnee = kCeiling / 2;
  const double a = std::fabs(static_cast<double>(x));
  if (a <= kKnee) return x;
  const double bent = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
  return static_cast<float>(x < 0 ? -bent : bent);
}

// Scales the clip to the loudness; where that takes peaks over the ceiling they are
// limited and the level is measured again (a few rounds: each limit costs a little
// loudness).
void Level(std::vector<float>& samples, double lufs) {
  for (int round = 0; round < 3; ++round) {
    const double now = SoundMeter::Loudness(samples, AudioClip::kSampleRate);
    if (now <= SoundMeter::kSilence) return;
    const auto gain = static_cast<float>(std::pow(10.0, (lufs - now) / 20));
    float peak = 0;
    for (float& s : samples) {
      s *= gain;
      peak = std::max(peak, std::fabs(s));
    }
    if (peak <= kCeiling) return;
    for (float& s : samples) s = Limit(s);
  }
}

float Midi(int note) { return static_cast<float>(440.0 * std::pow(2.0, (note - 69) / 12.0)); }

SynthNote Tone(double start, double duration, Wave wave, float freq, float volume) {
  SynthNote n;
  n.start = start;
  n.duration = duration;
  n.wave = wave;
  n.frequency = freq;
  n.volume = volume;
  return n;
}

// A noise burst between two cutoffs.
SynthNote Burst(double start, double duration, float volume, float lowHz, float highHz,
                float decay) {
  SynthNote n = Tone(start, duration, Wave::Noise, 0, volume);
  n.attack = 0.001f;
  n.decay = decay;
  n.release = std::min(0.02f, static_cast<float>(duration) / 2);
  n.highpassHz = lowHz;
  n.lowpassHz = highHz;
  return n;
}

// Effects sit together at this loudness; the click a little under them.
constexpr float kEffectLufs = -16;
constexpr float kClickLufs = -19;
// The music's peaks stay under the ceiling here unlimited; its source's volume sets it
// under the effects in play.
constexpr float kMusicLufs = -17;

// A short wooden tick: its body rings a little so a click this short is still heard.
SynthPatch Click() {
  SynthPatch p{"click", 0.06, 11, {}};
  p.loudness = kClickLufs;
  SynthNote tick = Tone(0, 0.03, Wave::Triangle, 2400, 0.35f);
  tick.endFrequency = 1800;
  tick.attack = 0.0008f;
  tick.decay = 80;
  tick.release = 0.01f;
  SynthNote body = Tone(0, 0.058, Wave::Sine, 1100, 0.5f);
  body.endFrequency = 800;
  body.attack = 0.001f;
  body.decay = 35;
  body.release = 0.02f;
  p.notes = {tick, body};
  return p;
}

SynthPatch Coin() {
  SynthPatch p{"coin", 0.4, 12, {}};
  p.loudness = kEffectLufs;
  SynthNote a = Tone(0, 0.08, Wave::Square, 988, 0.25f);
  a.release = 0.005f;
  a.lowpassHz = 5000;
  SynthNote b = Tone(0.08, 0.3, Wave::Square, 1319, 0.25f);
  b.decay = 8;
  b.release = 0.05f;
  b.lowpassHz = 5000;
  p.notes = {a, b};
  return p;
}

// A pop: a quick upward blip from a hard start, then a bright two-note chime.
SynthPatch Merge() {
  SynthPatch p{"merge", 0.42, 13, {}};
  p.loudness = kEffectLufs;
  SynthNote pop = Tone(0, 0.09, Wave::Sine, 320, 0.7f);
  pop.endFrequency = 1250;
  pop.attack = 0.0015f;
  pop.decay = 22;
  pop.release = 0.03f;
  pop.drive = 1.5f;
  SynthNote snap = Burst(0, 0.015, 0.35f, 2500, 9000, 150);
  SynthNote chime1 = Tone(0.06, 0.3, Wave::Sine, Midi(84), 0.22f);
  chime1.attack = 0.002f;
  chime1.decay = 9;
  chime1.release = 0.08f;
  SynthNote chime2 = Tone(0.11, 0.3, Wave::Triangle, Midi(91), 0.16f);
  chime2.attack = 0.002f;
  chime2.decay = 10;
  chime2.release = 0.08f;
  p.notes = {pop, snap, chime1, chime2};
  return p;
}

SynthPatch Shot() {
  SynthPatch p{"shot", 0.2, 14, {}};
  p.loudness = kEffectLufs;
  SynthNote crack = Burst(0, 0.15, 0.55f, 300, 5000, 30);
  SynthNote thump = Tone(0, 0.12, Wave::Sine, 300, 0.4f);
  thump.endFrequency = 120;
  thump.attack = 0.001f;
  thump.decay = 25;
  thump.drive = 3;
  p.notes = {crack, thump};
  return p;
}

// The magazine out, a slide, the magazine in.
SynthPatch Reload() {
  SynthPatch p{"reload", 0.5, 15, {}};
  p.loudness = kEffectLufs;
  SynthNote out = Burst(0, 0.07, 0.8f, 800, 4500, 45);
  SynthNote outTone = Tone(0, 0.05, Wave::Square, 1200, 0.2f);
  outTone.attack = 0.001f;
  outTone.decay = 60;
  outTone.lowpassHz = 3000;
  SynthNote slide = Burst(0.1, 0.2, 0.3f, 1500, 3500, 0);
  slide.attack = 0.05f;
  slide.release = 0.06f;
  SynthNote in = Burst(0.32, 0.08, 0.9f, 700, 5000, 40);
  SynthNote ring = Tone(0.32, 0.16, Wave::Triangle, 1800, 0.2f);
  ring.attack = 0.001f;
  ring.decay = 25;
  ring.release = 0.04f;
  SynthNote inTone = Tone(0.32, 0.06, Wave::Square, 700, 0.25f);
  inTone.attack = 0.001f;
  inTone.decay = 50;
  inTone.lowpassHz = 3000;
  p.notes = {out, outTone, slide, in, ring, inTone};
  return p;
}

// The boom's fundamental is under what a phone plays: its saturated overtones and a
// low-mid body carry the weight there.
SynthPatch Explosion() {
  SynthPatch p{"explosion", 0.9, 16, {}};
  p.loudness = kEffectLufs;
  SynthNote crack = Burst(0, 0.25, 0.5f, 900, 7000, 14);
  SynthNote body = Burst(0, 0.85, 0.9f, 500, 2200, 4.5f);
  body.attack = 0.003f;
  body.release = 0.25f;
  SynthNote boom = Tone(0, 0.6, Wave::Sine, 100, 0.14f);
  boom.endFrequency = 55;
  boom.attack = 0.002f;
  boom.decay = 6;
  boom.release = 0.15f;
  boom.drive = 4;
  p.notes = {crack, body, boom};
  // Its third to fifth harmonics: the ear hears the boom's pitch in them.
  for (int k = 3; k <= 5; ++k) {
    SynthNote overtone = boom;
    overtone.frequency = 100.0f * k;
    overtone.endFrequency = 55.0f * k;
    overtone.volume = 0.5f / k;
    overtone.drive = 2;
    p.notes.push_back(overtone);
  }
  return p;
}

SynthPatch Hit() {
  SynthPatch p{"hit", 0.15, 17, {}};
  p.loudness = kEffectLufs;
  SynthNote thwack = Burst(0, 0.08, 0.8f, 700, 4000, 35);
  SynthNote body = Tone(0, 0.13, Wave::Sine, 560, 0.5f);
  body.endFrequency = 300;
  body.attack = 0.001f;
  body.decay = 28;
  body.release = 0.03f;
  body.drive = 4;
  SynthNote low = body;  // the thud, a little of it
  low.frequency = 180;
  low.endFrequency = 110;
  low.volume = 0.2f;
  low.drive = 2;
  p.notes = {thwack, body, low};
  return p;
}

// A hero's swing: a rising swish with a ring of the blade.
SynthPatch Attack() {
  SynthPatch p{"attack", 0.16, 21, {}};
  p.loudness = kEffectLufs;
  SynthNote swish = Burst(0, 0.14, 0.6f, 1200, 5000, 15);
  swish.attack = 0.025f;
  swish.release = 0.04f;
  SynthNote ring = Tone(0.02, 0.12, Wave::Triangle, 700, 0.25f);
  ring.endFrequency = 1100;
  ring.attack = 0.01f;
  ring.decay = 20;
  ring.release = 0.03f;
  p.notes = {swish, ring};
  return p;
}

SynthPatch Win() {
  SynthPatch p{"win", 1.2, 18, {}};
  p.loudness = kEffectLufs;
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    SynthNote n = Tone(i * 0.15, last ? 0.6 : 0.16, Wave::Triangle, notes[i], 0.4f);
    n.decay = last ? 3.0f : 6.0f;
    n.release = last ? 0.2f : 0.03f;
    p.notes.push_back(n);
    SynthNote shine = Tone(i * 0.15, last ? 0.6 : 0.16, Wave::Sine, notes[i] * 2, 0.12f);
    shine.decay = 8;
    shine.release = n.release;
    p.notes.push_back(shine);
  }
  return p;
}

SynthPatch Lose() {
  SynthPatch p{"lose", 1.5, 19, {}};
  p.loudness = kEffectLufs;
  const float notes[] = {392.0f, 369.99f, 349.23f, 329.63f};
  for (int i = 0; i < 4; ++i) {
    SynthNote n = Tone(i * 0.3, i == 3 ? 0.5 : 0.28, Wave::Saw, notes[i], 0.3f);
    if (i == 3) n.endFrequency = 247;  // the last note sags
    n.lowpassHz = 1500;
    n.release = 0.06f;
    p.notes.push_back(n);
  }
  return p;
}

// [SECTION] music

// Sixteen bars at 120 beats a minute in A minor: A (i VI III VII) twice, B (iv i VI V),
// then A again turning to V so the end leads into the start. Bass in eighths, a pad, a
// lead tune; drums, arpeggio and a doubled lead come in as the loop goes on.
constexpr double kBeat = 0.5;
constexpr double kBar = 4 * kBeat;
constexpr double kEighth = kBeat / 2;
constexpr int kBars = 16;

struct Chord {
  int bass;    // MIDI note
  int pad[3];  // MIDI notes
};
constexpr Chord kAm{45, {57, 60, 64}}, kF{41, {57, 60, 65}}, kC{48, {55, 60, 64}},
    kG{43, {55, 59, 62}}, kDm{50, {57, 62, 65}}, kE{40, {56, 59, 64}};
constexpr Chord kChords[kBars] = {kAm, kF,  kC, kG, kAm, kF, kC, kG,
                                  kDm, kAm, kF, kE, kAm, kF, kC, kE};

// The tune: per bar, pairs of (eighths, MIDI note; 0 rests), eight eighths a bar.
struct Step {
  int eighths;
  int note;
};
const std::vector<std::vector<Step>> kTune = {
    {{2, 76}, {1, 69}, {1, 72}, {2, 76}, {1, 74}, {1, 72}},
    {{3, 72}, {1, 69}, {2, 77}, {1, 76}, {1, 74}},
    {{2, 76}, {2, 79}, {1, 76}, {1, 74}, {2, 72}},
    {{3, 74}, {1, 71}, {2, 67}, {1, 71}, {1, 74}},
    {{2, 76}, {1, 72}, {1, 76}, {2, 81}, {1, 79}, {1, 76}},
    {{2, 72}, {1, 69}, {1, 72}, {2, 77}, {2, 81}},
    {{2, 79}, {2, 76}, {2, 72}, {1, 76}, {1, 79}},
    {{2, 74}, {2, 71}, {2, 74}, {2, 76}},
    {{3, 77}, {1, 76}, {2, 74}, {2, 69}},
    {{3, 76}, {1, 74}, {2, 72}, {2, 69}},
    {{2, 72}, {2, 74}, {2, 77}, {2, 81}},
    {{3, 80}, {1, 79}, {2, 76}, {2, 71}},
    {{2, 81}, {2, 76}, {2, 72}, {2, 76}},
    {{3, 77}, {1, 76}, {2, 74}, {2, 72}},
    {{2, 76}, {2, 79}, {2, 84}, {2, 79}},
    {{3, 71}, {1, 72}, {2, 71}, {2, 68}},
};

void AddDrums(SynthPatch& p, int bar) {
  const double t0 = bar * kBar;
  const bool full = bar >= 4;
  const bool fill = bar % 8 == 7;
  for (int beat = 0; beat < 4; ++beat) {
    const double t = t0 + beat * kBeat;
    if (beat % 2 == 0 || (bar >= 8 && beat == 3)) {
      SynthNote kick = Tone(beat % 2 == 0 ? t : t + kEighth, 0.18, Wave::Sine, 150, 0.4f);
      kick.endFrequency = 48;
      kick.attack = 0.001f;
      kick.decay = 18;
      kick.release = 0.04f;
      kick.drive = 3;
      p.notes.push_back(kick);
    }
    if (full && beat % 2 == 1 && !(fill && beat == 3)) {
      p.notes.push_back(Burst(t, 0.15, 0.35f, 600, 6000, 22));
      SynthNote body = Tone(t, 0.08, Wave::Triangle, 200, 0.2f);
      body.endFrequency = 170;
      body.attack = 0.001f;
      body.decay = 30;
      p.notes.push_back(body);
    }
    for (int half = 0; half < 2; ++half)
      p.notes.push_back(Burst(t + half * kEighth, 0.04, half ? 0.08f : 0.12f, 6000, 0, 70));
  }
  if (fill)
    for (int i = 0; i < 4; ++i)
      p.notes.push_back(
          Burst(t0 + 3 * kBeat + i * kEighth / 2, 0.1, 0.15f + 0.06f * i, 600, 6000, 28));
}

SynthPatch Music() {
  SynthPatch p{"music", kBars * kBar, 20, {}};
  p.loudness = kMusicLufs;
  p.loop = true;
  constexpr int kBassSteps[2][8] = {{0, 0, 12, 0, 7, 0, 12, 7}, {0, 7, 12, 7, 0, 7, 12, 7}};
  for (int bar = 0; bar < kBars; ++bar) {
    const double t0 = bar * kBar;
    const Chord& c = kChords[bar];
    const int* steps = kBassSteps[bar >= 8 && bar < 12 ? 1 : 0];
    for (int i = 0; i < 8; ++i) {
      SynthNote b = Tone(t0 + i * kEighth, kEighth, Wave::Saw, Midi(c.bass + steps[i]), 0.22f);
      b.attack = 0.004f;
      b.decay = 3;
      b.release = 0.03f;
      b.lowpassHz = 1500;
      p.notes.push_back(b);
    }
    // The pad overlaps the next bar a little, so chords join without a dip.
    for (int note : c.pad) {
      SynthNote pad = Tone(t0, kBar + 0.1, Wave::Triangle, Midi(note), 0.07f);
      pad.attack = 0.08f;
      pad.release = 0.12f;
      pad.lowpassHz = 2500;
      p.notes.push_back(pad);
    }
    if (bar >= 4) {
      for (int i = 0; i < 8; ++i) {
        const int up = i < 4 ? i % 3 : 2 - (i % 3);
        SynthNote arp =
            Tone(t0 + i * kEighth, kEighth * 0.9, Wave::Square, Midi(c.pad[up] + 12), 0.05f);
        arp.attack = 0.003f;
        arp.decay = 10;
        arp.release = 0.02f;
        arp.lowpassHz = 2500;
        p.notes.push_back(arp);
      }
    }
    double t = t0;
    for (const Step& s : kTune[static_cast<size_t>(bar)]) {
      const double len = s.eighths * kEighth;
      if (s.note > 0) {
        SynthNote lead = Tone(t, len * 0.95, Wave::Square, Midi(s.note), 0.16f);
        lead.attack = 0.01f;
        lead.decay = 1.5f;
        lead.release = 0.04f;
        lead.lowpassHz = 3000;
        p.notes.push_back(lead);
        if (bar >= 12) {
          SynthNote octave = lead;
          octave.wave = Wave::Sine;
          octave.frequency = Midi(s.note + 12);
          octave.volume = 0.05f;
          p.notes.push_back(octave);
        }
      }
      t += len;
    }
    AddDrums(p, bar);
  }
  return p;
}

struct Recipe {
  const char* name;
  SynthPatch (*make)();
};
const Recipe kRecipes[] = {{"click", Click}, {"coin", Coin},     {"merge", Merge},
                           {"shot", Shot},   {"reload", Reload}, {"explosion", Explosion},
                           {"hit", Hit},     {"attack", Attack}, {"win", Win},
                           {"lose", Lose},   {"music", Music}};

}  // namespace

AudioClip Synth::Render(const SynthPatch& patch) {
  const double samples = std::round(std::max(0.0, patch.length) * AudioClip::kSampleRate);
  std::vector<float> out(static_cast<size_t>(samples), 0.0f);
  Random noise(patch.seed);
  NoteCache cache;
  const double rate = AudioClip::kSampleRate;
  for (const SynthNote& n : patch.notes) {
    const auto first = static_cast<size_t>(std::max(0.0, std::round(n.start * rate)));
    if (first >= out.size()) continue;
    // Cut at the end, or (looping) no longer than the loop: the tail sounds over its start.
    const size_t room = patch.loop ? out.size() : out.size() - first;
    const auto count =
        std::min(room, static_cast<size_t>(std::max(0.0, std::round(n.duration * rate))));
    const std::vector<float>& note = cache.Render(n, count, noise);
    const size_t before = std::min(count, out.size() - first);
    for (size_t i = 0; i < before; ++i) out[first + i] += note[i];
    for (size_t i = before; i < count; ++i) out[first + i - out.size()] += note[i];
  }
  if (patch.loudness < 0) Level(out, patch.loudness);
  // AudioClip clamps to [-1, 1].
  return AudioClip(patch.name, std::move(out));
}

const std::vector<std::string>& Synth::ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& r : kRecipes) out.emplace_back(r.name);
    return out;
  }();
  return names;
}

SynthPatch Synth::Patch(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return r.make();
  SynthPatch empty;
  empty.name = std::string(name);
  return empty;
}

std::shared_ptr<const AudioClip> Synth::Make(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return std::make_shared<const AudioClip>(Render(r.make()));
  Log::Error("the synth has no clip \"" + std::string(name) + "\"");
  return nullptr;
}

}  // namespace zd
