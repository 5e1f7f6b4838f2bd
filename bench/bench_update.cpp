// Cost of one frame's Update dispatch over many objects with one behaviour each.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

class Spinner : public zd::Behaviour {
 public:
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

void BM_UpdateDispatch(benchmark::State& state) {
  zd::Engine engine;
  const int n = static_cast<int>(state.range(0));
  engine.Build([&](zd::Scene& scene) {
    for (int i = 0; i < n; ++i) scene.CreateObject("o")->AddComponent<Spinner>();
    return nullptr;
  });
  // Runs before the timed loop, so start-up work stays out of the per-frame figure.
  engine.scene.RunStart();
  for (auto _ : state) {
    engine.scene.RunUpdate();
    // Makes the compiler treat every angle as read, so the additions cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  // Inverted rate, so seconds per single Update: 1000 objects over 1000 iterations in 2 ms give 2
  // ns.
  state.counters["per_update"] =
      benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
