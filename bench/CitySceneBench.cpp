// The shipped run scene "GameScene" drawn offscreen at 1640 × 740 from the isometric and from the
// third-person camera: its town two seconds into a run, and a busy pursuit (20 police chasing the
// standing player, six wrecks burning beside them, the helicopter overhead). Figures: milliseconds
// per whole frame (simulation and drawing, on this machine's GL, software where there is no GPU;
// CPU time is this process's), draw calls (goals: at most 60 in the busy pursuit from either
// camera, shadows included), instances, the pieces drawn see-through before the player, triangles
// in the main and in the shadow pass (goal: at most 150k together in the busy pursuit), fragments
// passing the depth test in the main pass by an occlusion query and the overdraw, fragments per
// pixel (goal: at most 2.5 in the busy pursuit), the renderer's buffer and texture memory in MiB,
// and heap allocations per frame, in all and split between the GL driver's and ours (goal: none
// of ours in a steady frame, the median one).
//
// `--screenshots=DIR` also writes each scene's measured frame to DIR as a PNG.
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
#include "crashes/EnemyCollisionCheck.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/host/Window.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/time/GameClock.h"
#include "police/PoliceSpawner.h"
#include "tests/support/PoliceInTheCity.h"

namespace ravelmoor {
namespace {

constexpr int kWidth = 1640;
constexpr int kHeight = 740;
constexpr double kFrameSeconds = 1.0 / 59;
constexpr double kMebibyte = 1024.0 * 1024.0;
std::filesystem::path screenshotFolder;  // none: no screenshots

enum class Scene { Town, BusyPursuit };

// Along the north-south road through the middle of the city, which the player drives up (north)
// for the first seconds: the police's rows behind and ahead of the player, and the wrecks' ahead
// of it at the roadside, clear of the third-person camera behind it.
constexpr float kLanes[] = {-4, 4};
constexpr float kPoliceRows[] = {-30, -24, -18, 14, 20, 26, 32, 38, 44, 50};
constexpr float kWreckRows[] = {8, 16, 24};

// Six police blown up at the roadside beside the player, burning; twenty more chasing it; the
// helicopter brought overhead.
void StartBusyPursuit(Engine& engine) {
  testing::HoldPlayer();
  const GameObject* player = PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr;
  const float along = player ? player->GetTransform().Position().z : 0;
  if (PoliceSpawner* spawner = PoliceSpawner::instance.Get()) spawner->numberOfCarsToSpawn = 0;
  int brought = 0;
  for (float side : {-6.5f, 6.5f}) {
    for (float row : kWreckRows) {
      GameObject& police =
          testing::BringInPolice(engine, brought++ % 2 ? "PoliceVan" : "PoliceCar", {side, 0, along + row}, true);
      EnemyCollisionCheck* crash = police.GetComponent<EnemyCollisionCheck>();
      crash->Boom();
      crash->HideThisGO();
    }
  }
  for (float row : kPoliceRows) {
    for (float lane : kLanes) {
      testing::BringInPolice(engine, brought++ % 3 == 2 ? "PoliceVan" : "PoliceCar", {lane, 0, along + row}, true);
    }
  }
  if (GameObject* helicopter = engine.GetWorld().Find("PoliceHelicopter"); helicopter && player) {
    helicopter->GetTransform().SetPosition(player->GetTransform().Position() + Vector3{0, 16, 0});
  }
}

struct RunScene {
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("ravelmoor-city-bench-" + std::to_string(::getpid()));
  std::unique_ptr<Engine> engine;
  Window window;
  std::unique_ptr<Renderer> renderer;
  std::string error;

  bool Build(bool thirdPerson, double seconds, Scene kind) {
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
    if (kind == Scene::BusyPursuit) {
      StartBusyPursuit(*engine);
      for (int frame = 0; frame < 30; ++frame) engine->RunFrame(kFrameSeconds);
    }
    return true;
  }
  ~RunScene() {
    renderer.reset();
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
};

// The last frame again, its fragments counted; written out when screenshots are asked for.
void CountLastFrame(benchmark::State& state, RunScene& scene, double now, const char* picture) {
  scene.renderer->CountFragments(true);
  scene.renderer->RenderFrame({kWidth, kHeight}, now);
  scene.renderer->CountFragments(false);
  const FrameStats& stats = scene.renderer->LastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["see_through_pieces"] = stats.seeThroughPieces;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["shadow_triangles"] = static_cast<double>(stats.shadowTriangles);
  state.counters["all_triangles"] = static_cast<double>(stats.triangles + stats.shadowTriangles);
  state.counters["fragments"] = static_cast<double>(stats.fragments);
  state.counters["overdraw"] = static_cast<double>(stats.fragments) / (kWidth * kHeight);
  state.counters["buffer_MiB"] = static_cast<double>(stats.bufferBytes) / kMebibyte;
  state.counters["texture_MiB"] = static_cast<double>(stats.textureBytes) / kMebibyte;
  if (screenshotFolder.empty()) return;
  std::vector<std::uint8_t> rgba;
  scene.renderer->ReadPixels(rgba);
  WritePng(screenshotFolder / (std::string(picture) + ".png"), kWidth, kHeight, rgba);
}

void BM_CitySceneFrame(benchmark::State& state, const char* picture, bool thirdPerson, double seconds, Scene kind) {
  RunScene scene;
  if (!scene.Build(thirdPerson, seconds, kind)) {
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
  state.counters["allocations_per_frame"] =
      static_cast<double>(AllocationsSoFar() - allocationsBefore) / static_cast<double>(state.iterations());
  const double now = scene.engine->GetClock().Time();
  CountLastFrame(state, scene, now, picture);
  // The same frame with nothing kept in sight, once any fade has eased back out.
  if (Camera* camera = scene.engine->GetRender().RenderingCamera()) camera->keepInSight.Reset();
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
BENCHMARK_CAPTURE(BM_CitySceneFrame, isometric, "isometric", false, 2.0, Scene::Town)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);
BENCHMARK_CAPTURE(BM_CitySceneFrame, third_person, "third_person", true, 2.0, Scene::Town)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);
// Fifteen seconds in, a tower stands between the isometric camera and the player and is drawn see-through.
BENCHMARK_CAPTURE(BM_CitySceneFrame, isometric_behind_tower, "isometric_behind_tower", false, 15.0, Scene::Town)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);
// Half a second measured, while the wrecks still burn and before the chase has closed in.
BENCHMARK_CAPTURE(BM_CitySceneFrame, busy_pursuit_isometric, "busy_pursuit_isometric", false, 2.0, Scene::BusyPursuit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);
BENCHMARK_CAPTURE(BM_CitySceneFrame, busy_pursuit_third_person, "busy_pursuit_third_person", true, 2.0,
                  Scene::BusyPursuit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

}  // namespace
}  // namespace ravelmoor

int main(int argc, char** argv) {
  // Taken out before the benchmark library sees the arguments, which refuses any it does not know.
  constexpr std::string_view kScreenshots = "--screenshots=";
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kScreenshots)) {
      ravelmoor::screenshotFolder = arg.substr(kScreenshots.size());
      std::filesystem::create_directories(ravelmoor::screenshotFolder);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
