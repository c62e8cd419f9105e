#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "bench/support/AllocationCounter.h"
#include "game/LevelManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"

namespace ravelmoor {
namespace {

constexpr double kFrameSeconds = 1.0 / 59;

// The shipped run scene, run past its first bonus: heat at its ceiling, the siren at rest, the
// spawner ticking at its shortened interval.
void BM_GameSceneFrame(benchmark::State& state) {
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("ravelmoor-game-run-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  {
    Engine engine(EngineConfig{RAVELMOOR_CONTENT_DIR, dataDir, 1});
    engine.GetLog().SetStderrEnabled(false);
    RegisterGameTypes(engine);
    if (!engine.GetContent().LoadProject() || !engine.GetWorld().LoadSceneNow("GameScene")) {
      state.SkipWithError("GameScene does not load");
      return;
    }
    const int warmUpFrames = static_cast<int>(static_cast<double>(state.range(0)) / kFrameSeconds);
    for (int frame = 0; frame < warmUpFrames; ++frame) engine.RunFrame(kFrameSeconds);

    const std::uint64_t allocationsBefore = AllocationsSoFar();
    for (auto _ : state) engine.RunFrame(kFrameSeconds);
    const std::uint64_t allocations = AllocationsSoFar() - allocationsBefore;
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["runCash"] = LevelManager::Instance ? LevelManager::Instance->cash : 0;
  }
  std::filesystem::remove_all(dataDir);
}

// Ten minutes of play per measurement: every timer fires many times, and the run's cash stays far
// from the end of its range (a run would need about 20 hours of bonuses to get there).
BENCHMARK(BM_GameSceneFrame)->ArgName("warmUpSeconds")->Arg(2)->Arg(40)->Iterations(59 * 600);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
