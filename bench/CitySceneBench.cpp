// The shipped run scene "GameScene", its city drawn offscreen two seconds into a run from the
// isometric and from the third-person camera: milliseconds per whole frame (simulation and
// drawing, on this machine's GL, software where there is no GPU; CPU time is this process's),
// draw calls (goals: at most 60 isometric, 80 third-person, shadows included), instances, the
// pieces drawn see-through before the player and heap allocations per frame, in all and split
// between the GL driver's and ours (goal: none of ours in a steady frame, the median one).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "bench/support/AllocationCounter.h"
#include "cameras/GamePlayCameraSwitch.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/host/Window.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {
namespace {

constexpr int kWidth = 1640;
constexpr int kHeight = 740;
constexpr double kFrameSeconds = 1.0 / 59;

struct RunScene {
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("ravelmoor-city-bench-" + std::to_string(::getpid()));
  std::unique_ptr<Engine> engine;
  Window window;
  std::unique_ptr<Renderer> renderer;
  std::string error;

  bool Build(bool thirdPerson, double seconds) {
    std::filesystem::create_directories(dataDir);
    engine = std::make_unique<Engine>(EngineConfig{RAVELMOOR_CONTENT_DIR, dataDir, 1});
    engine->GetLog().SetStderrEnabled(false);
    RegisterGameTypes(*engine);
    if (!engine->GetContent().LoadProject() || !engine->GetWorld().LoadSceneNow("GameScene")) {
      error = "GameScene does not load";
      return false;
    }
    engine->GetInput().SetScreenSize(kWidth, kHeight);
    if (!window.Open("CitySceneBench", kWidth, kHeight, false, WindowMode::Offscreen, error)) return false;
    renderer = std::make_unique<Renderer>(engine->GetRender());
    if (!renderer->Initialise(error)) return false;
    engine->RunFrame(kFrameSeconds);
    if (!GameManager::instance || !GamePlayCameraSwitch::Instance) {
      error = "GameScene has no game manager or camera switch";
      return false;
    }
    GameManager::instance->thirdPersonCamera = thirdPerson;
    GamePlayCameraSwitch::Instance->GetActiveCamera();
    for (int frame = 0; frame < static_cast<int>(seconds * 59); ++frame) engine->RunFrame(kFrameSeconds);
    return true;
  }
  ~RunScene() {
    renderer.reset();
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
};

void BM_CitySceneFrame(benchmark::State& state, bool thirdPerson, double seconds) {
  RunScene scene;
  if (!scene.Build(thirdPerson, seconds)) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  for (int warmUp = 0; warmUp < 3; ++warmUp) scene.renderer->RenderFrame({kWidth, kHeight}, 0);
  scene.renderer->Finish();
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) {
    scene.engine->RunFrame(kFrameSeconds);
    scene.renderer->RenderFrame({kWidth, kHeight}, scene.engine->GetClock().Time());
    scene.renderer->Finish();
  }
  const FrameStats& stats = scene.renderer->LastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["see_through_pieces"] = stats.seeThroughPieces;
  state.counters["allocations_per_frame"] =
      static_cast<double>(AllocationsSoFar() - allocationsBefore) / static_cast<double>(state.iterations());
  // The same frame with nothing kept in sight, once any fade has eased back out.
  if (Camera* camera = scene.engine->GetRender().RenderingCamera()) camera->keepInSight.Reset();
  const double now = scene.engine->GetClock().Time();
  for (double later : {0.1, 0.2, 0.3}) scene.renderer->RenderFrame({kWidth, kHeight}, now + later);
  state.counters["draw_calls_without_fade"] = scene.renderer->LastFrameStats().drawCalls;
  // A second more of frames, their allocations told apart: the GL driver's, and ours. The median
  // frame is the steady one; the mean also carries whatever entered the scene in that second.
  constexpr int kAttributedFrames = 59;
  std::vector<double> ours;
  ours.reserve(kAttributedFrames);
  AllocationSplit total;
  for (int frame = 0; frame < kAttributedFrames; ++frame) {
    BeginAttributingAllocations();
    scene.engine->RunFrame(kFrameSeconds);
    scene.renderer->RenderFrame({kWidth, kHeight}, scene.engine->GetClock().Time());
    scene.renderer->Finish();
    const AllocationSplit split = EndAttributingAllocations();
    total.driver += split.driver;
    total.ours += split.ours;
    ours.push_back(static_cast<double>(split.ours));
  }
  std::nth_element(ours.begin(), ours.begin() + kAttributedFrames / 2, ours.end());
  state.counters["driver_allocations_per_frame"] = static_cast<double>(total.driver) / kAttributedFrames;
  state.counters["our_allocations_per_frame"] = static_cast<double>(total.ours) / kAttributedFrames;
  state.counters["our_allocations_median_frame"] = ours[kAttributedFrames / 2];
}
BENCHMARK_CAPTURE(BM_CitySceneFrame, isometric, false, 2.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);
BENCHMARK_CAPTURE(BM_CitySceneFrame, third_person, true, 2.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);
// Fifteen seconds in, a tower stands between the isometric camera and the player and is drawn see-through.
BENCHMARK_CAPTURE(BM_CitySceneFrame, isometric_behind_tower, false, 15.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
