/*
 * Times whole engine frames of a driver walking on a flat ground box, and counts heap allocations
 * per frame. The scene is built from inline text on top of the project's content, given a constant
 * steering input, and run for a second before measuring.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/GameTypes.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "vehicles/MyInputManager.h"

namespace ravelmoor {
namespace {

constexpr double kFrameSeconds = 1.0 / 59;

// The shipped driver on foot walking in circles on open ground, steering held right: his walk,
// turn and animation per frame, with the physics step under him.
void BM_DriverWalkingFrame(benchmark::State& state) {
  BenchEngine bench("driver-bench");
  Engine& engine = bench.Get();
  RegisterGameTypes(engine);
  const std::string scene = R"({ "objects": [
    { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
    { "name": "Input", "active": false, "components": [ { "type": "MyInputManager", "steerInput": 1 } ] },
    { "name": "Ground", "layer": "Drivable", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [100, 1, 100] } ] },
    { "name": "Driver", "template": "DriverOnFoot" } ] })";
  if (!engine.GetContent().LoadProject() || !engine.GetWorld().LoadSceneNow("DriverBench", &scene)) {
    state.SkipWithError("the driver's scene does not load");
    return;
  }
  // The Input object is inactive in the scene, so its component is registered by hand as the
  // instance; this needs the scene loaded, since the lookup is not checked for null.
  MyInputManager::Instance.RegisterIfVacant(*engine.GetWorld().Find("Input")->GetComponent<MyInputManager>());
  for (int frame = 0; frame < 59; ++frame) engine.RunFrame(kFrameSeconds);

  // Read after the 59 warm-up frames, so loading and the first second are not counted.
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) engine.RunFrame(kFrameSeconds);
  state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore),
                                                        benchmark::Counter::kAvgIterations);
}

// 3540 frames of 1/59 s make one simulated minute.
BENCHMARK(BM_DriverWalkingFrame)->Iterations(59 * 60);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
