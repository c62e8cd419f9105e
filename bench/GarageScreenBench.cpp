#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/GameTypes.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "game/GameManager.h"
#include "garage/ColorChange.h"
#include "garage/VehiclePurchaseSystem.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ravelmoor {
namespace {

constexpr double kFrameSeconds = 1.0 / 59;

// Starts the shipped garage and lets the camera settle; null when it does not load.
VehiclePurchaseSystem* OpenGarage(Engine& engine) {
  RegisterGameTypes(engine);
  if (!engine.GetContent().LoadProject() || !engine.GetWorld().LoadSceneNow("Garage")) return nullptr;
  for (int frame = 0; frame < 2 * 59; ++frame) engine.RunFrame(kFrameSeconds);
  GameObject* canvas = engine.GetWorld().Find("Canvas");
  return canvas ? canvas->GetComponent<VehiclePurchaseSystem>() : nullptr;
}

// A frame of the garage while the screen refreshes every 0.01 s (one or two refreshes a frame)
// and the turntable turns, the money changing every frame so the counters are written anew.
void BM_GarageFrame(benchmark::State& state) {
  BenchEngine bench("garage-bench");
  Engine& engine = bench.Get();
  if (!OpenGarage(engine)) {
    state.SkipWithError("the garage does not load");
    return;
  }
  GameManager& game = *GameManager::instance.Get();
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) {
    game.totalCurrency += 1;
    engine.RunFrame(kFrameSeconds);
  }
  state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore),
                                                        benchmark::Counter::kAvgIterations);
}

// One paint tap on the shown, owned vehicle: two random codes, the spray, the materials.
void BM_PaintTap(benchmark::State& state) {
  BenchEngine bench("garage-paint-bench");
  Engine& engine = bench.Get();
  VehiclePurchaseSystem* screen = OpenGarage(engine);
  ColorChange* paint = screen ? screen->cars[0]->GetComponent<ColorChange>() : nullptr;
  if (!paint) {
    state.SkipWithError("the garage's first vehicle has no paint");
    return;
  }
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) paint->OnTap();
  state.counters["allocsPerTap"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore),
                                                      benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_GarageFrame)->Iterations(59 * 30);
BENCHMARK(BM_PaintTap)->Iterations(10000);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
