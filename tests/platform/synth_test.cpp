// The measures of a sound, and the game's clips held to them: level, edges, loop join,
// band-limited oscillators, and the fade that stands in for a cut sound.
#include "platform/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/sound_meter.h"

namespace zd {
namespace {

constexpr int kRate = AudioClip::kSampleRate;
constexpr double kPi = 3.141592653589793;

std::vector<float> Sine(double hz, double amplitude, double seconds, double silenceAfter = 0) {
  std::vector<float> s(static_cast<size_t>((seconds + silenceAfter) * kRate), 0.0f);
  for (size_t i = 0; i < static_cast<size_t>(seconds * kRate); ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * static_cast<double>(i) / kRate));
  return s;
}

// [SECTION] the meter

TEST(SoundMeter, ReadsToneLevelsAsTheBroadcastMeasureDoes) {
  // A full-scale 1 kHz sine reads -3.01 LUFS; silence after a sound is gated out.
  struct Case {
    const char* what;
    std::vector<float> samples;
    double lufs;
    double tolerance;
  };
  const Case cases[] = {
      {"1 kHz at -20 dBFS", Sine(1000, 0.1, 2), -23.0, 0.1},
      // The blocks over the tone's end still pass the gates, as the measure has it.
      {"1 kHz at -20 dBFS, then 3 s of silence", Sine(1000, 0.1, 2, 3), -23.3, 0.1},
      {"1 kHz at -20 dBFS, then 30 s of silence", Sine(1000, 0.1, 2, 30), -23.3, 0.1},
      {"1 kHz at -20 dBFS for 0.2 s: half a block", Sine(1000, 0.1, 0.2), -26.0, 0.2},
      {"30 Hz at -20 dBFS (under the weighting's high-pass)", Sine(30, 0.1, 2), -32.0, 0.7},
      {"8 kHz at -20 dBFS (on the weighting's shelf)", Sine(8000, 0.1, 2), -19.5, 0.5},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SoundMeter::Loudness(c.samples, kRate), c.lufs, c.tolerance) << c.what;
  EXPECT_EQ(SoundMeter::Loudness(std::vector<float>(kRate, 0.0f), kRate), SoundMeter::kSilence);
  EXPECT_EQ(SoundMeter::Loudness({}, kRate), SoundMeter::kSilence);
  EXPECT_NEAR(SoundMeter::PeakDb(Sine(1000, 0.5, 0.1)), -6.02, 0.05);
}

TEST(SoundMeter, SplitsEnergyAroundAFrequencyAndModelsASmallSpeaker) {
  struct Case {
    double hz;
    double shareBelow250;   // of the energy
    double highPassLossDb;  // loudness the 500 Hz high-pass takes off
    double tolerance;
  };
  const Case cases[] = {{80, 1.0, 20, 0.02}, {2000, 0.0, 0.1, 0.02}};
  for (const Case& c : cases) {
    const std::vector<float> s = Sine(c.hz, 0.3, 1);
    EXPECT_NEAR(SoundMeter::ShareBelow(s, kRate, 250), c.shareBelow250, c.tolerance) << c.hz;
    const double loss = SoundMeter::Loudness(s, kRate) -
                        SoundMeter::Loudness(SoundMeter::HighPass(s, kRate, 500), kRate);
    if (c.hz < 250)
      EXPECT_GT(loss, c.highPassLossDb) << c.hz;
    else
      EXPECT_LT(loss, c.highPassLossDb) << c.hz;
  }
  // At the split itself the two halves are equal.
  EXPECT_NEAR(SoundMeter::ShareBelow(Sine(250, 0.3, 2), kRate, 250), 0.5, 0.02);
}

TEST(SoundMeter, TellsHarmonicPartialsFromFoldedOnes) {
  // Harmonics of the note count as the note; a partial between them does not.
  std::vector<float> s = Sine(500, 0.5, 1);
  const std::vector<float> second = Sine(1000, 0.2, 1);
  for (size_t i = 0; i < s.size(); ++i) s[i] += second[i];
  EXPECT_LT(SoundMeter::NonHarmonicDb(s, kRate, 500), -60);
  const std::vector<float> off = Sine(1730, 0.05, 1);  // 20 dB under the fundamental
  for (size_t i = 0; i < s.size(); ++i) s[i] += off[i];
  EXPECT_NEAR(SoundMeter::NonHarmonicDb(s, kRate, 500), -20.6, 0.5);
}

// [SECTION] the game's clips

// Effects sit within 3 LU of one another; the click a little under them.
constexpr double kEffectLow = -17.5, kEffectHigh = -14.5;

struct ClipCase {
  const char* name;
  double minLufs;
  double maxLufs;
  bool loops;
};
const ClipCase kClips[] = {
    {"click", -20.5, -17.5, false},
    {"coin", kEffectLow, kEffectHigh, false},
    {"merge", kEffectLow, kEffectHigh, false},
    {"shot", kEffectLow, kEffectHigh, false},
    {"reload", kEffectLow, kEffectHigh, false},
    {"explosion", kEffectLow, kEffectHigh, false},
    {"hit", kEffectLow, kEffectHigh, false},
    {"attack", kEffectLow, kEffectHigh, false},
    {"win", kEffectLow, kEffectHigh, false},
    {"lose", kEffectLow, kEffectHigh, false},
    {"music", kEffectLow, kEffectHigh, true},
};

double Rms(const std::vector<float>& s, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(count));
}

TEST(SynthClips, EveryClipHasHeadroomCleanEdgesAndItsLoudness) {
  std::vector<std::string> covered;
  for (const ClipCase& c : kClips) covered.emplace_back(c.name);
  EXPECT_EQ(covered, Synth::ClipNames()) << "a clip without a row here is not checked";

  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.name);
    const auto clip = Synth::Make(c.name);
    ASSERT_TRUE(clip);
    const std::vector<float>& s = clip->samples();
    ASSERT_GT(s.size(), 200u);
    EXPECT_LT(SoundMeter::PeakDb(s), -1.0);
    const double lufs = SoundMeter::Loudness(s, kRate);
    EXPECT_GE(lufs, c.minLufs);
    EXPECT_LE(lufs, c.maxLufs);
    if (!c.loops) {
      // Starts from silence and has died away by its last 2 ms (no click either end).
      EXPECT_LT(std::fabs(s.front()), 1e-3f);
      EXPECT_LT(Rms(s, s.size() - kRate / 500, kRate / 500), 1e-3);
      continue;
    }
    // The join of a loop steps no further than the clip does almost everywhere else.
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100),
                     steps.end());
    const float usual = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), usual);
    // And it does not fall silent across it.
    EXPECT_GT(Rms(s, s.size() - kRate / 20, kRate / 20) + Rms(s, 0, kRate / 20), 0.01);
  }
}

TEST(SynthClips, TheMusicIsALongLoopThatDoesNotRepeatWithinIt) {
  const auto music = Synth::Make("music");
  ASSERT_TRUE(music);
  EXPECT_GE(music->length(), 30.0);
  // Bar against bar (two seconds each): no two bars alike, no silent beat.
  const std::vector<float>& s = music->samples();
  const size_t bar = 2 * kRate, beat = kRate / 2;
  const size_t bars = s.size() / bar;
  for (size_t b = 0; b + 1 < bars; ++b)
    for (size_t other = b + 1; other < bars; ++other) {
      double diff = 0, energy = 0;
      for (size_t i = 0; i < bar; ++i) {
        const double d = s[b * bar + i] - s[other * bar + i];
        diff += d * d;
        energy += static_cast<double>(s[b * bar + i]) * s[b * bar + i];
      }
      EXPECT_GT(diff, 0.05 * energy) << "bars " << b << " and " << other << " alike";
    }
  for (size_t at = 0; at + beat <= s.size(); at += beat / 4)
    ASSERT_GT(Rms(s, at, beat / 4), 0.01) << "silent at " << static_cast<double>(at) / kRate;
}

TEST(SynthClips, SquareAndSawNotesAreBandLimited) {
  struct Case {
    Wave wave;
    float hz;
  };
  const Case cases[] = {{Wave::Square, 440}, {Wave::Square, 1400}, {Wave::Square, 2000},
                        {Wave::Saw, 110},    {Wave::Saw, 988},     {Wave::Saw, 2000}};
  for (const Case& c : cases) {
    SynthPatch p{"probe", 0.6, 1, {}};
    SynthNote n;
    n.duration = 0.6;
    n.wave = c.wave;
    n.frequency = c.hz;
    n.volume = 0.5f;
    p.notes.push_back(n);
    EXPECT_LT(SoundMeter::NonHarmonicDb(Synth::Render(p).samples(), kRate, c.hz, 2000), -35)
        << static_cast<int>(c.wave) << " at " << c.hz << " Hz";
  }
}

TEST(SynthClips, TheHeavyEffectsKeepTheirWeightOnASmallSpeaker) {
  for (const char* name : {"explosion", "hit"}) {
    const auto clip = Synth::Make(name);
    const std::vector<float>& s = clip->samples();
    EXPECT_LT(SoundMeter::ShareBelow(s, kRate, 250), 0.5) << name;
    const double loss = SoundMeter::Loudness(s, kRate) -
                        SoundMeter::Loudness(SoundMeter::HighPass(s, kRate, 500), kRate);
    EXPECT_LT(loss, 3.0) << name;
  }
}

// [SECTION] the fade of a cut sound

TEST(AudioClipFade, FollowsTheClipDownToSilence) {
  std::vector<float> ramp(1000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.5f + 0.0004f * static_cast<float>(i);
  const AudioClip clip("ramp", ramp);
  struct Case {
    size_t offset;
    bool loop;
    size_t length;
  };
  const Case cases[] = {
      {0, false, AudioClip::kFadeSamples},
      {900, false, 100},                     // the clip ends first: a shorter fade
      {900, true, AudioClip::kFadeSamples},  // a loop goes on from its start
      {1000 + 10, true, AudioClip::kFadeSamples},
      {1000, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const std::vector<float> fade = clip.FadeOut(c.offset, c.loop);
    ASSERT_EQ(fade.size(), c.length);
    if (fade.empty()) continue;
    EXPECT_NEAR(fade.front(), ramp[c.offset % ramp.size()], 0.01f);
    EXPECT_NEAR(fade.back(), 0.0f, 1e-6f);
    double lastGain = 1;
    for (size_t i = 0; i < fade.size(); ++i) {
      const double gain = fade[i] / ramp[(c.offset + i) % ramp.size()];
      ASSERT_LE(gain, lastGain + 1e-6) << i;
      lastGain = gain;
    }
  }
  EXPECT_TRUE(AudioClip("empty", {}).FadeOut(0, true).empty());
}

}  // namespace
}  // namespace zd
