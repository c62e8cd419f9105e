/*
 * Measures the chase cameras behind a steering car, once as whole engine frames and once as a
 * single follower's step. Each benchmark builds its own ChaseScene, which loads the scene text,
 * holds the steering key and runs the car in before timing starts. A scene that fails to load is
 * reported as a skipped benchmark, so Loaded has to be checked before anything else is used. Heap
 * allocations are counted around the timed loop and given per iteration.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "bench/support/AllocationCounter.h"
#include "cameras/CameraFollow.h"
#include "cameras/ThirdPersonCamera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace ravelmoor {
namespace {

// The wheel test car at full lock, followed by both chase cameras with their switch.
constexpr std::string_view kChaseScene = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Ground", "layer": "Drivable", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [2000, 1, 2000]}]},
  {"template": "WheelTestCar"},
  {"name": "PlayerSpawner", "components": [{"type": "PlayerSpawner", "player": "WheelTestCar"}]},
  {"name": "IsometricCamera", "position": [-14, 16, -14], "rotation": [40, 45, 0], "components": [
    {"type": "Camera", "orthographic": true, "orthographicSize": 12},
    {"type": "CameraFollow", "defCamSize": 12, "deathCamSize": 7}]},
  {"name": "ThirdPersonCamera", "position": [0, 5, -3], "components": [
    {"type": "Camera", "enabled": false}, {"type": "ThirdPersonCamera"}]},
  {"name": "GamePlayCameraSwitch", "components": [{"type": "GamePlayCameraSwitch",
    "isometricCamera": "IsometricCamera", "thirdPersonCamera": "ThirdPersonCamera"}]}]})";

class ChaseScene {
 public:
  ChaseScene()
      : dataDir_(std::filesystem::temp_directory_path() / ("ravelmoor-chase-bench-" + std::to_string(::getpid()))) {
    // The process id in the folder's name keeps two benches running at once from sharing, and
    // deleting, each other's data.
    std::filesystem::create_directories(dataDir_);
    engine_ = std::make_unique<Engine>(EngineConfig{RAVELMOOR_CONTENT_DIR, dataDir_, 1});
    engine_->GetLog().SetStderrEnabled(false);
    RegisterGameTypes(*engine_);
    const std::string text(kChaseScene);
    // The scene is only tried once the project has loaded, as it names a template, WheelTestCar,
    // that it does not define itself.
    loaded_ = engine_->GetContent().LoadProject() && engine_->GetWorld().LoadSceneNow("Chase", &text);
    if (!loaded_) return;
    engine_->GetInput().SetKey("Right", true);
    // 100 frames of 0.02 s run the scene for two seconds, so start-up work stays out of the
    // measurement.
    for (int frame = 0; frame < 100; ++frame) engine_->RunFrame(0.02);
  }
  ~ChaseScene() {
    // The engine was given this folder as its data directory, so it is destroyed before the folder
    // is removed.
    engine_.reset();
    std::filesystem::remove_all(dataDir_);
  }
  bool Loaded() const { return loaded_; }
  Engine& Get() { return *engine_; }
  template <class T>
  T& ComponentOn(std::string_view path) {
    // Neither the object nor the component is checked for null: the path must name an object in
    // the loaded scene that carries a T.
    return *engine_->GetWorld().Find(path)->GetComponent<T>();
  }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
  bool loaded_ = false;
};

// One frame of 0.02 s: one physics step of the car and both followers, and the frame's update.
void BM_ChaseFrame(benchmark::State& state) {
  ChaseScene scene;
  if (!scene.Loaded()) {
    state.SkipWithError("the chase scene does not load");
    return;
  }
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) scene.Get().RunFrame(0.02);
  state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore),
                                                        benchmark::Counter::kAvgIterations);
}
// A fixed 6000 frames of 0.02 s, so every run covers the same 120 simulated seconds of driving.
BENCHMARK(BM_ChaseFrame)->Iterations(50 * 120);

// The followers' own step alone, for the share of the frame they take.
template <class Follower>
void BM_FollowerStep(benchmark::State& state, const char* cameraPath) {
  ChaseScene scene;
  if (!scene.Loaded()) {
    state.SkipWithError("the chase scene does not load");
    return;
  }
  Follower& follower = scene.ComponentOn<Follower>(cameraPath);
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  // No engine frame runs in this loop, so the car stays where the run-in left it and only the
  // follower's own work is timed.
  for (auto _ : state) follower.Follow(0.02f);
  state.counters["allocsPerStep"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore),
                                                       benchmark::Counter::kAvgIterations);
}
void BM_IsometricStep(benchmark::State& state) { BM_FollowerStep<CameraFollow>(state, "IsometricCamera"); }
void BM_ThirdPersonStep(benchmark::State& state) { BM_FollowerStep<ThirdPersonCamera>(state, "ThirdPersonCamera"); }
BENCHMARK(BM_IsometricStep);
BENCHMARK(BM_ThirdPersonStep);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
