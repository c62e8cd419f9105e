// A city of about 2,000 static boxes on a ground, lit by a shadow-casting sun, seen by the
// isometric chase camera, drawn offscreen. Prints draw calls per frame (goal: at most 60), the
// CPU milliseconds the renderer spends building its batches, the milliseconds a whole frame takes
// on this machine's GL (software on a machine without a GPU) and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/host/Window.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {
namespace {

constexpr int kWidth = 1640;
constexpr int kHeight = 740;
constexpr int kBlocksPerSide = 45;  // 45 × 45 = 2,025 buildings

// Buildings on a grid 6 units apart, heights from 2 to 14, in four paints.
std::string CityScene() {
  const char* paints[] = {"RenderTestRed", "RenderTestBlue", "RenderTestYellow", "RenderTestTyre"};
  std::string scene = R"({ "objects": [
    { "name": "Sun", "rotation": [50, -35, 0], "components": [ { "type": "Light" } ] },
    { "name": "Camera", "position": [-40, 60, -40], "rotation": [35, 45, 0],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 40, "farClipPlane": 1000 } ] },
    { "name": "Ground", "scale": [400, 1, 400],
      "components": [ { "type": "MeshRenderer", "mesh": "Plane", "material": "RenderTestGround", "isStatic": true } ] })";
  for (int row = 0; row < kBlocksPerSide; ++row) {
    for (int column = 0; column < kBlocksPerSide; ++column) {
      const int index = row * kBlocksPerSide + column;
      const float height = 2.0f + static_cast<float>((index * 7919) % 13);
      const float x = (column - kBlocksPerSide / 2) * 6.0f, z = (row - kBlocksPerSide / 2) * 6.0f;
      scene += ",\n    { \"name\": \"B" + std::to_string(index) + "\", \"position\": [" + std::to_string(x) + ", " +
               std::to_string(height / 2) + ", " + std::to_string(z) + "], \"scale\": [4, " + std::to_string(height) +
               ", 4], \"components\": [ { \"type\": \"MeshRenderer\", \"isStatic\": true, \"material\": \"" +
               paints[index % 4] + "\" } ] }";
    }
  }
  return scene + "\n  ] }";
}

struct City {
  std::unique_ptr<Engine> engine;
  Window window;
  std::unique_ptr<Renderer> renderer;
  std::string error;

  bool Build() {
    EngineConfig config;
    config.contentDir = RAVELMOOR_CONTENT_DIR;
    config.dataDir = std::filesystem::temp_directory_path() / "ravelmoor-render-bench";
    engine = std::make_unique<Engine>(config);
    engine->GetLog().SetStderrEnabled(false);
    const std::string scene = CityScene();
    if (!engine->GetContent().LoadProject() || !engine->GetWorld().LoadSceneNow("City", &scene)) {
      error = "the city scene does not load";
      return false;
    }
    engine->GetRender().Settings().SetShadowDistance(500);
    engine->GetInput().SetScreenSize(kWidth, kHeight);
    if (!window.Open("RenderBench", kWidth, kHeight, false, WindowMode::Offscreen, error)) return false;
    renderer = std::make_unique<Renderer>(engine->GetRender());
    return renderer->Initialise(error);
  }
  ~City() { renderer.reset(); }
};

City& TheCity() {
  static City city;
  static const bool built = city.Build();
  if (!built) std::fprintf(stderr, "RenderBench: %s\n", city.error.c_str());
  return city;
}

void BM_CityFrame(benchmark::State& state) {
  City& city = TheCity();
  if (!city.renderer) {
    state.SkipWithError(city.error.c_str());
    return;
  }
  for (int warmUp = 0; warmUp < 3; ++warmUp) city.renderer->RenderFrame({kWidth, kHeight}, 0);
  city.renderer->Finish();
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) {
    city.engine->RunFrame(1.0 / 60);
    city.renderer->RenderFrame({kWidth, kHeight}, city.engine->GetClock().Time());
    city.renderer->Finish();
  }
  const FrameStats& stats = city.renderer->LastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["allocations_per_frame"] =
      static_cast<double>(AllocationsSoFar() - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The renderer's own CPU work per frame: culling the merged scenery and sorting the rest into
// batches (the scenery is merged once).
void BM_CityBatching(benchmark::State& state) {
  City& city = TheCity();
  if (!city.renderer) {
    state.SkipWithError(city.error.c_str());
    return;
  }
  DrawList list;
  list.Build(city.engine->GetRender(), 0);
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) {
    list.Build(city.engine->GetRender(), 0);
    benchmark::DoNotOptimize(list.MergedRanges().data());
  }
  state.counters["merged_chunks"] = static_cast<double>(list.Merged().Chunks().size());
  state.counters["allocations_per_frame"] =
      static_cast<double>(AllocationsSoFar() - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CityBatching)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
