// Cost of synthesizing the game's clips, paid once at start-up (desktop and browser).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/synth.h"

namespace {

void BM_SynthesizeAllClips(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& name : zd::Synth::ClipNames())
      benchmark::DoNotOptimize(zd::Synth::Make(name));
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesizeClip(benchmark::State& state, const char* name) {
  for (auto _ : state) benchmark::DoNotOptimize(zd::Synth::Make(name));
}
BENCHMARK_CAPTURE(BM_SynthesizeClip, music, "music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, explosion, "explosion")->Unit(benchmark::kMillisecond);

}  // namespace
