#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/GameTypes.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "bench/support/CityRoads.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "police/PoliceSpawner.h"
#include "tests/support/PoliceInTheCity.h"

// N police vehicles (0 for the scene alone) on the shipped run scene, all after the standing player: in approach mode
// (path agents on the navigation mesh, one destination a frame) or in chase mode (raycast
// vehicles steering by the angle rule, ramming and pushing each other at the player). One frame
// is 1/59 s, as the game runs.
namespace ravelmoor {
namespace {

constexpr double kFrameSeconds = 1.0 / 59;

void RunPolice(benchmark::State& state, bool chase, double warmUpSeconds) {
  BenchEngine bench("police-step-bench");
  Engine& engine = bench.Get();
  RegisterGameTypes(engine);
  if (!engine.GetContent().LoadProject() || !engine.GetWorld().LoadSceneNow("GameScene")) {
    state.SkipWithError("GameScene does not load");
    return;
  }
  engine.RunFrame(kFrameSeconds);
  testing::HoldPlayer();
  PoliceSpawner::instance->numberOfCarsToSpawn = 0;  // only the police placed here
  const std::vector<Vector3> roads = OuterRoads();
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<GameObject*> police;
  for (std::size_t i = 0; i < count; ++i) {
    police.push_back(
        &testing::BringInPolice(engine, i % 3 == 2 ? "PoliceVan" : "PoliceCar", roads[i % roads.size()], chase));
  }
  for (int frame = 0; frame < static_cast<int>(warmUpSeconds / kFrameSeconds); ++frame) engine.RunFrame(kFrameSeconds);

  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) engine.RunFrame(kFrameSeconds);
  const std::uint64_t allocations = AllocationsSoFar() - allocationsBefore;
  state.counters["allocsPerFrame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  // Crashes among the chasers switch them off; their wrecks entering the world are what allocates.
  int wrecked = 0;
  for (const GameObject* vehicle : police) wrecked += !vehicle->IsActiveSelf();
  state.counters["wrecked"] = wrecked;
}

// From 3.2 s in (past the spawner's first tick), one second measured: none of them has come within 30
// of the player yet.
void BM_PoliceApproachFrame(benchmark::State& state) { RunPolice(state, false, 3.2); }
// From one second in, two measured: all of them driving, none at the player yet, so no crash
// (a wreck's body entering the world allocates) falls into the measure.
void BM_PoliceChaseFrame(benchmark::State& state) { RunPolice(state, true, 1); }

BENCHMARK(BM_PoliceApproachFrame)
    ->ArgName("police")
    ->Arg(0)
    ->Arg(1)
    ->Arg(6)
    ->Arg(20)
    ->Iterations(59)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoliceChaseFrame)
    ->ArgName("police")
    ->Arg(0)
    ->Arg(1)
    ->Arg(6)
    ->Arg(20)
    ->Iterations(59 * 2)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
