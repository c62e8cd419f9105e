#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"
#include "platform/time/Routine.h"

namespace ravelmoor {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// Two seconds: every start-up, hook-list compaction, first delayed call and routine wait is behind us.
constexpr int kWarmUpFrames = 120;

class Ticker : public Component {
 public:
  float elapsed = 0;
  int ticks = 0;
  int pulses = 0;

  // Cached so that the measured frame is the engine's dispatch, not the accessor chain.
  void Awake() override { clock = &GetClock(); }
  void Update() override {
    elapsed += clock->DeltaTime();
    benchmark::DoNotOptimize(elapsed);
  }
  void FixedUpdate() override {
    elapsed += clock->DeltaTime();
    benchmark::DoNotOptimize(elapsed);
  }
  void Tick() {
    ++ticks;
    benchmark::DoNotOptimize(ticks);
  }
  Routine Pulse() {
    for (;;) {
      co_await WaitSeconds{0.25};
      ++pulses;
      benchmark::DoNotOptimize(pulses);
    }
  }

  static void Describe(TypeBuilder<Ticker>& type) {
    type.Field("elapsed", &Ticker::elapsed);
    type.Method("Tick", &Ticker::Tick);
    type.Routine("Pulse", &Ticker::Pulse);
  }

 private:
  const GameClock* clock = nullptr;
};

// The bench engine with the ticker registered, and the steps every variant builds its scene with.
class TickerBench {
 public:
  TickerBench() { bench_.Get().GetTypes().Register<Ticker>("Ticker"); }

  Engine& Get() { return bench_.Get(); }

  Ticker& AddTicker(int index) {
    GameObject& object = Get().GetWorld().CreateObject("Ticker " + std::to_string(index));
    return object.AddComponent<Ticker>();
  }

  void WarmUp() {
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Get().RunFrame(kFrameSeconds);
  }

 private:
  BenchEngine bench_{"core-frame-bench"};
};

// Runs the timed frames and reports the figures shared by every variant.
void RunTimedFrames(benchmark::State& state, Engine& engine, std::int64_t activeComponents) {
  const std::uint64_t stepsBefore = engine.GetClock().PhysicsStepCount();
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) engine.RunFrame(kFrameSeconds);
  const std::uint64_t allocationsAfter = AllocationsSoFar();
  const std::uint64_t steps = engine.GetClock().PhysicsStepCount() - stepsBefore;

  // Outside the timed loop so that reading the clock does not weigh on the mean; a second spans
  // every timer period of the scene.
  double worstFrameSeconds = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    engine.RunFrame(kFrameSeconds);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    worstFrameSeconds = std::max(worstFrameSeconds, took.count());
  }

  state.counters["perComponent"] =
      benchmark::Counter(static_cast<double>(activeComponents),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocsPerFrame"] =
      benchmark::Counter(static_cast<double>(allocationsAfter - allocationsBefore), benchmark::Counter::kAvgIterations);
  state.counters["stepsPerFrame"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["worstFrameSeconds"] = worstFrameSeconds;
}

void BM_SteadyScene(benchmark::State& state) {
  const auto objectCount = static_cast<int>(state.range(0));
  TickerBench bench;
  for (int i = 0; i < objectCount; ++i) bench.AddTicker(i);
  bench.WarmUp();
  RunTimedFrames(state, bench.Get(), objectCount);
}

// Compared with the steady scene of the same active count. Both pool layouts, because
// interleaving spreads the active components over twice the memory.
void BM_HalfPooledScene(benchmark::State& state) {
  const auto activeCount = static_cast<int>(state.range(0));
  const bool interleaved = state.range(1) != 0;
  TickerBench bench;
  for (int i = 0; i < activeCount * 2; ++i) {
    Ticker& ticker = bench.AddTicker(i);
    const bool pooled = interleaved ? i % 2 == 1 : i >= activeCount;
    if (pooled) ticker.Object().SetActive(false);
  }
  bench.WarmUp();
  RunTimedFrames(state, bench.Get(), activeCount);
}

void BM_DelayedCallsAndRoutines(benchmark::State& state) {
  const auto objectCount = static_cast<int>(state.range(0));
  TickerBench bench;
  for (int i = 0; i < objectCount; ++i) {
    Ticker& ticker = bench.AddTicker(i);
    ticker.InvokeRepeating("Tick", 0.5, 0.5);
    ticker.StartRoutine("Pulse");
  }
  bench.WarmUp();
  RunTimedFrames(state, bench.Get(), objectCount);
}

BENCHMARK(BM_SteadyScene)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_HalfPooledScene)->ArgNames({"active", "interleaved"})->ArgsProduct({{100, 1000, 10000}, {0, 1}});
BENCHMARK(BM_DelayedCallsAndRoutines)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
