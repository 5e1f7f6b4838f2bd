#include "platform/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/random.h"

namespace zd {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Oscillator(Wave wave, double phase, Random& noise) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * p);
    case Wave::Square:
      return p < 0.5 ? 1.0 : -1.0;
    case Wave::Triangle:
      return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Saw:
      return 2 * p - 1;
    case Wave::Noise:
      return noise.Range(-1.0f, 1.0f);
  }
  return 0;
}

void RenderNote(const SynthNote& n, Random& noise, std::vector<float>& out) {
  const double rate = AudioClip::kSampleRate;
  const auto first = static_cast<size_t>(std::max(0.0, std::round(n.start * rate)));
  const auto count = static_cast<size_t>(std::max(0.0, std::round(n.duration * rate)));
  const double glide =
      n.endFrequency > 0 && n.frequency > 0 && n.duration > 0
          ? std::log(static_cast<double>(n.endFrequency) / n.frequency) / n.duration
          : 0.0;
  // One-pole low-pass coefficient for the cutoff.
  const double smooth =
      n.lowpassHz > 0 ? 1.0 - std::exp(-kTwoPi * static_cast<double>(n.lowpassHz) / rate) : 1.0;
  const double noiseMix = std::clamp(static_cast<double>(n.noise), 0.0, 1.0);
  double phase = 0;
  double filtered = 0;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double v = Oscillator(n.wave, phase, noise);
    if (noiseMix > 0) v = v * (1 - noiseMix) + noiseMix * noise.Range(-1.0f, 1.0f);
    filtered += smooth * (v - filtered);

    double env = n.volume;
    if (n.attack > 0 && t < n.attack) env *= t / n.attack;
    if (n.decay > 0 && t > n.attack) env *= std::exp(-n.decay * (t - n.attack));
    const double left = n.duration - t;
    if (n.release > 0 && left < n.release) env *= std::max(0.0, left / n.release);
    out[first + i] += static_cast<float>(filtered * env);

    phase += n.frequency * std::exp(glide * t) / rate;
  }
}

SynthNote Tone(double start, double duration, Wave wave, float freq, float volume) {
  SynthNote n;
  n.start = start;
  n.duration = duration;
  n.wave = wave;
  n.frequency = freq;
  n.volume = volume;
  return n;
}

SynthPatch Click() {
  SynthPatch p{"click", 0.06, 11, {}};
  SynthNote n = Tone(0, 0.05, Wave::Square, 1400, 0.35f);
  n.endFrequency = 700;
  n.attack = 0.001f;
  n.decay = 60;
  n.release = 0.01f;
  p.notes.push_back(n);
  return p;
}

SynthPatch Coin() {
  SynthPatch p{"coin", 0.4, 12, {}};
  SynthNote a = Tone(0, 0.08, Wave::Square, 988, 0.25f);
  a.release = 0.005f;
  SynthNote b = Tone(0.08, 0.3, Wave::Square, 1319, 0.25f);
  b.decay = 8;
  b.release = 0.05f;
  p.notes = {a, b};
  return p;
}

SynthPatch Merge() {
  SynthPatch p{"merge", 0.45, 13, {}};
  SynthNote rise = Tone(0, 0.3, Wave::Triangle, 300, 0.45f);
  rise.endFrequency = 900;
  rise.release = 0.05f;
  SynthNote sparkle = Tone(0.18, 0.25, Wave::Sine, 1760, 0.25f);
  sparkle.decay = 10;
  sparkle.release = 0.06f;
  p.notes = {rise, sparkle};
  return p;
}

SynthPatch Shot() {
  SynthPatch p{"shot", 0.2, 14, {}};
  SynthNote crack = Tone(0, 0.15, Wave::Noise, 0, 0.55f);
  crack.attack = 0.001f;
  crack.decay = 30;
  crack.lowpassHz = 4000;
  SynthNote thump = Tone(0, 0.12, Wave::Square, 180, 0.3f);
  thump.endFrequency = 60;
  thump.attack = 0.001f;
  thump.decay = 25;
  p.notes = {crack, thump};
  return p;
}

SynthPatch Reload() {
  SynthPatch p{"reload", 0.6, 15, {}};
  for (int i = 0; i < 2; ++i) {
    SynthNote click = Tone(i * 0.3, 0.08, Wave::Square, i == 0 ? 600.0f : 900.0f, 0.3f);
    click.noise = 0.5f;
    click.attack = 0.001f;
    click.decay = 40;
    click.lowpassHz = 3000;
    p.notes.push_back(click);
  }
  return p;
}

SynthPatch Explosion() {
  SynthPatch p{"explosion", 0.9, 16, {}};
  SynthNote rumble = Tone(0, 0.85, Wave::Noise, 0, 0.7f);
  rumble.attack = 0.002f;
  rumble.decay = 5;
  rumble.release = 0.2f;
  rumble.lowpassHz = 700;
  SynthNote boom = Tone(0, 0.6, Wave::Sine, 90, 0.45f);
  boom.endFrequency = 30;
  boom.attack = 0.002f;
  boom.decay = 6;
  boom.release = 0.1f;
  p.notes = {rumble, boom};
  return p;
}

SynthPatch Hit() {
  SynthPatch p{"hit", 0.15, 17, {}};
  SynthNote n = Tone(0, 0.12, Wave::Square, 220, 0.4f);
  n.endFrequency = 110;
  n.noise = 0.4f;
  n.attack = 0.001f;
  n.decay = 30;
  n.lowpassHz = 2500;
  p.notes.push_back(n);
  return p;
}

SynthPatch Win() {
  SynthPatch p{"win", 1.2, 18, {}};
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

// Four bars of a loop at 120 beats a minute: bass on the beats, a square melody on the
// eighths and a noise hi-hat on the off-beats. Every note ends inside the clip, so the
// loop joins without a click.
SynthPatch Music() {
  constexpr double kBeat = 0.5;
  SynthPatch p{"music", 8 * kBeat, 20, {}};
  const float bass[] = {110.0f, 110.0f, 87.31f, 87.31f, 130.81f, 130.81f, 98.0f, 98.0f};
  const float melody[] = {440.0f,  523.25f, 659.25f, 523.25f, 349.23f, 440.0f,  523.25f, 440.0f,
                          523.25f, 659.25f, 783.99f, 659.25f, 392.0f,  493.88f, 587.33f, 493.88f};
  for (int i = 0; i < 8; ++i) {
    SynthNote b = Tone(i * kBeat, kBeat * 0.9, Wave::Triangle, bass[i], 0.35f);
    b.decay = 2;
    b.release = 0.05f;
    p.notes.push_back(b);
    SynthNote hat = Tone(i * kBeat + kBeat / 2, 0.05, Wave::Noise, 0, 0.12f);
    hat.attack = 0.001f;
    hat.decay = 60;
    hat.release = 0.01f;
    p.notes.push_back(hat);
  }
  for (int i = 0; i < 16; ++i) {
    SynthNote m = Tone(i * kBeat / 2, kBeat / 2 * 0.8, Wave::Square, melody[i], 0.12f);
    m.decay = 4;
    m.release = 0.03f;
    m.lowpassHz = 3000;
    p.notes.push_back(m);
  }
  return p;
}

struct Recipe {
  const char* name;
  SynthPatch (*make)();
};
const Recipe kRecipes[] = {
    {"click", Click},         {"coin", Coin}, {"merge", Merge}, {"shot", Shot}, {"reload", Reload},
    {"explosion", Explosion}, {"hit", Hit},   {"win", Win},     {"lose", Lose}, {"music", Music}};

}  // namespace

AudioClip Synth::Render(const SynthPatch& patch) {
  const double samples = std::round(std::max(0.0, patch.length) * AudioClip::kSampleRate);
  std::vector<float> out(static_cast<size_t>(samples), 0.0f);
  Random noise(patch.seed);
  for (const SynthNote& n : patch.notes) RenderNote(n, noise, out);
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
