#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/GameTypes.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "vehicles/CarController.h"

// N driven vehicles from the shipped templates, every one circling at full lock on a flat road of
// 100-unit tiles, so that suspension, drive, steering, grip, wheel visuals, skid effects and engine
// pitch all run every step. One frame of 0.02 s is one physics step.
namespace ravelmoor {
namespace {

constexpr double kStep = 0.02;
constexpr int kWarmUpSteps = 150;  // settled and circling
constexpr int kTilesPerSide = 8;
constexpr std::array<const char*, 7> kVehicles{"VehicleTinCan",    "VehicleMoorRunner",   "VehicleHatchling",
                                               "VehicleBogHopper", "VehicleHeathCruiser", "VehiclePeatHauler",
                                               "VehicleGoldTor"};

std::string RoadScene(int vehicles) {
  std::string objects;
  for (int i = 0; i < kTilesPerSide * kTilesPerSide; ++i) {
    objects += R"({"name": "Road", "layer": "Drivable", "position": [)" +
               std::to_string((i % kTilesPerSide) * 100 - 350) + ", 0, " +
               std::to_string((i / kTilesPerSide) * 100 - 350) +
               R"(], "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100]}]},
    )";
  }
  // Circles of about 20 units' radius, 70 apart.
  for (int i = 0; i < vehicles; ++i) {
    objects += R"({"name": "Car", "template": ")" +
               std::string(kVehicles[static_cast<std::size_t>(i) % kVehicles.size()]) + R"(", "position": [)" +
               std::to_string((i % 10) * 70 - 315) + ", 0, " + std::to_string((i / 10) * 70 - 315) + "]},\n";
  }
  return R"({"objects": [)" + objects + R"(
    {"name": "Input", "components": [{"type": "MyInputManager"}]},
    {"template": "TouchControls"}]})";
}

void BM_DrivenVehicleStep(benchmark::State& state) {
  BenchEngine bench("vehicle-step-bench");
  Engine& engine = bench.Get();
  RegisterGameTypes(engine);
  engine.GetContent().LoadProject();
  const std::string scene = RoadScene(static_cast<int>(state.range(0)));
  if (!engine.GetWorld().LoadSceneNow("Road", &scene)) {
    state.SkipWithError("the road scene did not load");
    return;
  }
  engine.GetInput().PointerDown(1400, 300);  // full lock to the right
  for (int i = 0; i < kWarmUpSteps; ++i) engine.RunFrame(kStep);
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) engine.RunFrame(kStep);
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocsPerStep"] = static_cast<double>(AllocationsSoFar() - allocationsBefore) / steps;
  // Still on the road at the end, or the figures measured falling cars.
  int grounded = 0;
  engine.GetWorld().ForEachObject([&grounded](GameObject& object) {
    if (const CarController* car = object.GetComponent<CarController>()) grounded += car->isGrounded;
  });
  state.counters["grounded"] = grounded;
}

BENCHMARK(BM_DrivenVehicleStep)->ArgName("vehicles")->Arg(1)->Arg(7)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
