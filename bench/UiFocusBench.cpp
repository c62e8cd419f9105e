#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// A menu of `buttons` buttons in rows of six, each with a label, on a panel: a busy screen.
std::string MenuScene(int buttons) {
  std::string children;
  for (int i = 0; i < buttons; ++i) {
    const int x = 40 + (i % 6) * 260, y = 640 - (i / 6) * 120;
    if (!children.empty()) children += ",";
    children += R"({ "name": "B)" + std::to_string(i) + R"(", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0],
          "anchoredPosition": [)" +
                std::to_string(x) + ", " + std::to_string(y) + R"(, 0], "sizeDelta": [220, 90, 0] },
        { "type": "Image" }, { "type": "Button" } ], "children": [
        { "name": "Label", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0] },
          { "type": "Text", "text": "Button" } ] } ] })";
  }
  return R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0] },
        { "type": "Image", "raycastTarget": false } ] }, )" +
         children + " ] } ] }";
}

// A frame of a menu whose focus moves every other frame (the stick right, then back left): the
// cost of polling the keys, finding the buttons a pointer could reach and moving the focus. With
// the second argument 0 the stick stays still and nothing has the focus: the frame without it.
void BM_FocusMovingOverAMenu(benchmark::State& state) {
  const auto buttons = static_cast<int>(state.range(0));
  const bool moving = state.range(1) != 0;
  BenchEngine bench("ui-focus-bench");
  Engine& engine = bench.Get();
  engine.GetContent().LoadProject();
  const std::string scene = MenuScene(buttons);
  engine.GetWorld().LoadSceneNow("Menu", &scene);
  Input& input = engine.GetInput();
  std::int64_t frame = 0;
  // Pushes go through the stick: a key press would add Input's own allocation for the key's name.
  const auto run = [&] {
    if (moving) input.SetStickX(frame % 2 != 0 ? 0.0f : (frame / 2) % 2 == 0 ? 1.0f : -1.0f);
    ++frame;
    engine.RunFrame(kFrameSeconds);
  };
  for (int warmUp = 0; warmUp < 120; ++warmUp) run();
  if (moving != (engine.GetUi().Focused() != nullptr)) state.SkipWithError("the focus is not where it should be");
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) run();
  state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FocusMovingOverAMenu)->ArgsProduct({{6, 24, 60}, {0, 1}});

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
