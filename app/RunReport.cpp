/*
 * Gathers figures from the engine's state providers, input, renderer, log, clock and world into
 * one JSON object and returns it as indented text. The providers' dotted keys are nested first,
 * the renderer's figures join them under "render", and the finished state is moved into the report
 * last.
 */
#include "app/RunReport.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderWorld.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

std::string BuildRunReport(Engine& engine) {
  using json = nlohmann::ordered_json;
  json state = json::object();
  const StateReport figures = engine.CollectState();
  for (const auto& [key, value] : figures.Entries()) {
    // "group.figure" keys gather under one object: "hud.score" is state.hud.score.
    const std::size_t dot = key.find('.');
    // Only the first dot splits: "a.b.c" becomes state["a"]["b.c"]. Indexing creates a missing
    // group, but throws once that name holds a plain value, so a figure "hud" must not come before
    // "hud.score".
    json& slot = dot == std::string::npos ? state[key] : state[key.substr(0, dot)][key.substr(dot + 1)];
    std::visit([&slot](const auto& v) { slot = v; }, value);
  }
  // The last drawn frame's figures; zero in headless runs, which draw nothing. The frame's size is
  // the screen the input and layout saw, drawn or not.
  const RenderWorld& render = engine.GetRender();
  // This assignment replaces the whole "render" group, so a provider's own "render.*" figures
  // would be dropped here.
  state["render"] = {{"frameWidth", engine.GetInput().ScreenWidth()},
                     {"frameHeight", engine.GetInput().ScreenHeight()},
                     {"drawCalls", render.LastFrameStats().drawCalls},
                     {"shadowDrawCalls", render.LastFrameStats().shadowDrawCalls},
                     {"triangles", render.LastFrameStats().triangles},
                     {"shadowTriangles", render.LastFrameStats().shadowTriangles},
                     {"framesDrawn", render.FramesDrawn()},
                     {"glVersion", render.GlVersion()}};
  const Log& log = engine.GetLog();
  const json report = {
      {"frames", engine.GetClock().FrameCount()},
      {"physics_steps", engine.GetClock().PhysicsStepCount()},
      {"sim_seconds", engine.GetClock().UnscaledTime()},
      {"scene", engine.GetWorld().ActiveSceneName()},
      {"log",
       {{"info", log.Count(LogLevel::Info)},
        {"warning", log.Count(LogLevel::Warning)},
        {"error", log.Count(LogLevel::Error)}}},
      {"state", std::move(state)},
  };
  // ordered_json keeps insertion order, so the keys come out in the order they are written above.
  return report.dump(2) + "\n";
}

}  // namespace ravelmoor
