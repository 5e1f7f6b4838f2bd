// Renders every clip from the synth and prints what it measures: length, peak, loudness
// (as the clip and as heard through its source's volume), the share of energy below
// 250 Hz, the loudness a 500 Hz high-pass (a phone speaker) takes off, and how much of
// a steady square and saw note is not harmonic (aliasing).
//
//   zandrove-sound-report [--wav DIR]   DIR: also write each clip as 16-bit WAV
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "content/sound_levels.h"
#include "platform/audio_clip.h"
#include "platform/sound_meter.h"
#include "platform/synth.h"

namespace {

using zd::AudioClip;
using zd::SoundMeter;

constexpr int kRate = AudioClip::kSampleRate;

// A steady note through the synth's own oscillator.
double NonHarmonicDb(zd::Wave wave, float hz) {
  zd::SynthPatch p{"probe", 0.6, 1, {}};
  zd::SynthNote n;
  n.duration = 0.6;
  n.wave = wave;
  n.frequency = hz;
  n.volume = 0.5f;
  p.notes.push_back(n);
  return SoundMeter::NonHarmonicDb(zd::Synth::Render(p).samples(), kRate, hz, 2000);
}

void WriteWav(const std::string& path, const std::vector<float>& s) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  for (float v : s) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
}

}  // namespace

int main(int argc, char** argv) {
  std::string wavDir;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--wav") wavDir = argv[i + 1];

  std::printf("%-10s %7s %8s %8s %8s %8s\n", "clip", "len s", "peak dB", "LUFS", "<250 Hz",
              "HP500 dB");
  for (const std::string& name : zd::Synth::ClipNames()) {
    const auto clip = zd::Synth::Make(name);
    const std::vector<float>& s = clip->samples();
    const double lufs = SoundMeter::Loudness(s, kRate);
    const double hp = SoundMeter::Loudness(SoundMeter::HighPass(s, kRate, 500), kRate) - lufs;
    std::printf("%-10s %7.2f %8.1f %8.1f %7.0f%% %8.1f\n", name.c_str(), clip->length(),
                SoundMeter::PeakDb(s), lufs, 100 * SoundMeter::ShareBelow(s, kRate, 250), hp);
    if (!wavDir.empty()) WriteWav(wavDir + "/" + name + ".wav", s);
  }

  std::printf("\nin play (clip loudness + source volume)\n");
  auto inPlay = [](const char* clip, float volume) {
    return SoundMeter::Loudness(zd::Synth::Make(clip)->samples(), kRate) +
           20 * std::log10(static_cast<double>(volume));
  };
  for (const content::SoundLevel& l : content::kSoundLevels)
    std::printf("%-22s %-10s vol %.2f %8.1f LUFS\n", l.source, l.clip,
                static_cast<double>(l.volume), inPlay(l.clip, l.volume));
  std::printf("%-22s %-10s vol %.2f %8.1f LUFS\n", "bgmController", "music",
              static_cast<double>(content::kMusicVolume), inPlay("music", content::kMusicVolume));

  std::printf("\nnon-harmonic energy of a steady note (dB under the note)\n");
  for (float hz : {220.0f, 440.0f, 988.0f, 1400.0f, 2000.0f})
    std::printf("%6.0f Hz  square %6.1f  saw %6.1f  triangle %6.1f\n", static_cast<double>(hz),
                NonHarmonicDb(zd::Wave::Square, hz), NonHarmonicDb(zd::Wave::Saw, hz),
                NonHarmonicDb(zd::Wave::Triangle, hz));
  return 0;
}
