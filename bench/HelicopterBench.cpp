/*
 * Times whole headless frames under two loads, police helicopters chasing a moving player and
 * overlapping fades of one bonus label, and reports heap allocations per frame beside the time.
 * Each benchmark builds its own engine, loads a small scene written inline as JSON, and puts a
 * frame's input and its RunFrame into one lambda. That lambda runs 120 times before the allocation
 * counter is first read, so start-up work stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/GameTypes.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "crashes/BonusDisplay.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"
#include "police/Helicopter.h"

namespace ravelmoor {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// A player circling the crossroads and `count` shipped police helicopters chasing it, every
// frame timed with its physics steps; the figures are per frame.
void BM_HelicoptersChasing(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  BenchEngine bench("helicopter-bench");
  Engine& engine = bench.Get();
  RegisterGameTypes(engine);
  engine.GetContent().LoadProject();
  const std::string empty = R"({ "objects": [] })";
  engine.GetWorld().LoadSceneNow("Empty", &empty);
  GameObject& player = engine.GetWorld().CreateObject("Player");
  const TemplateRef heli = engine.GetContent().GetTemplate("PoliceHelicopter");
  for (int i = 0; i < count; ++i) {
    // A row along x, 6 apart at height 14: the first at x = -60, the eighth at -18, the 32nd at
    // 126.
    GameObject* copy = engine.GetWorld().Instantiate(heli, {static_cast<float>(i * 6 - 60), 14, -40}, {});
    if (copy) copy->GetComponent<Helicopter>()->target = &player;
  }
  double angle = 0;
  const auto circle = [&] {
    // 0.4 radians a second on a radius of 30 moves the player at 12 units a second, one lap in
    // about 15.7 s.
    angle += kFrameSeconds * 0.4;
    player.GetTransform().SetPosition(
        {30 * static_cast<float>(std::cos(angle)), 0, 30 * static_cast<float>(std::sin(angle))});
    engine.RunFrame(kFrameSeconds);
  };
  for (int frame = 0; frame < 120; ++frame) circle();
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) circle();
  state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore),
                                                        benchmark::Counter::kAvgIterations);
  // The inverted rate is time / (count * iterations), so a frame of 80 us with 8 helicopters reads
  // as 10 us each, the frame's fixed cost shared among them.
  state.counters["perHelicopter"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HelicoptersChasing)->Arg(1)->Arg(8)->Arg(32);

// A run screen's bonus label with a new bonus every 0.5 s, so two or three fades of the one
// label always overlap. Allocations come from each new fade's routine and text, not the frames.
void BM_OverlappingBonusFades(benchmark::State& state) {
  BenchEngine bench("bonus-fade-bench");
  Engine& engine = bench.Get();
  RegisterGameTypes(engine);
  engine.GetContent().LoadProject();
  const std::string screen = R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "BonusDisplay", "bonusPrice": "Canvas/BonusPrice", "motivationText": "Canvas/Quote",
        "motivationTexts": ["Nice one!"] } ],
    "children": [
      { "name": "BonusPrice", "components": [ { "type": "RectTransform" }, { "type": "Text", "fontSize": 84 } ] },
      { "name": "Quote", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] })";
  engine.GetWorld().LoadSceneNow("PopUps", &screen);
  int frame = 0;
  const auto run = [&] {
    // Counting up before the test puts the first bonus on frame 30, not on the very first frame.
    if (++frame % 30 == 0) BonusDisplay::Instance->ShowBonus(750);
    engine.RunFrame(kFrameSeconds);
  };
  for (int warmUp = 0; warmUp < 120; ++warmUp) run();
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  std::int64_t frames = 0;
  for (auto _ : state) {
    run();
    ++frames;
  }
  state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore),
                                                        benchmark::Counter::kAvgIterations);
  // The warm-up's 120 frames are a multiple of 30, so the timed loop starts a fresh interval and
  // the whole division is exact: 100 frames hold 3 bonuses, on the 30th, 60th and 90th.
  state.counters["bonuses"] = static_cast<double>(frames / 30);
}
BENCHMARK(BM_OverlappingBonusFades);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
