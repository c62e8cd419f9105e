#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/GameTypes.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "garage/EnviornmentPurchaseSystem.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/Sprite.h"

namespace ravelmoor {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// A frame of the shipped environment screen, headless, on the place at position range(0): the
// stand turning and the screen's refresh every 0.01 s (one or two per frame) rewriting nothing
// that has not changed. Its heap allocations per frame must be 0.
void BM_EnvironmentScreenFrame(benchmark::State& state) {
  BenchEngine bench("environment-screen-bench");
  Engine& engine = bench.Get();
  RegisterGameTypes(engine);
  engine.GetContent().LoadProject();
  if (!engine.GetWorld().LoadSceneNow("Environments")) {
    state.SkipWithError("the Environments scene does not load");
    return;
  }
  engine.RunFrame(kFrameSeconds);
  auto* screen = engine.GetWorld().FindComponent<EnviornmentPurchaseSystem>();
  for (int step = 0; step < state.range(0); ++step) screen->Next();
  for (int warmUp = 0; warmUp < 60; ++warmUp) engine.RunFrame(kFrameSeconds);
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) engine.RunFrame(kFrameSeconds);
  state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnvironmentScreenFrame)->Arg(0)->Arg(1)->Arg(2);

// Reading one rendered picture of a place (GameScene.png, 1230 x 555) into a sprite, as the
// screen does once per place at its start.
void BM_ReadPlacePicture(benchmark::State& state) {
  PictureLibrary probe;
  std::string problem;
  if (!probe.Find("GameScene", problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  for (auto _ : state) {
    PictureLibrary pictures;
    benchmark::DoNotOptimize(pictures.Find("GameScene", problem));
  }
}
BENCHMARK(BM_ReadPlacePicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
