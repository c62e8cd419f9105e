#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Button.h"

namespace ravelmoor::testing {

// An engine on the shipped content and the game's types, on a data folder that the caller owns
// (so a second engine can find the first one's save file). Warnings and errors are kept.
class ShippedEngine {
 public:
  explicit ShippedEngine(const std::filesystem::path& dataFolder, std::uint64_t seed = 1)
      : engine_(std::make_unique<Engine>(EngineConfig{RAVELMOOR_CONTENT_DIR, dataFolder, seed})) {
    engine_->GetLog().SetStderrEnabled(false);
    engine_->GetLog().AddSink([this](LogLevel level, std::string_view message) {
      if (level != LogLevel::Info) problems.emplace_back(message);
    });
    RegisterGameTypes(*engine_);
    EXPECT_TRUE(engine_->GetContent().LoadProject());
  }

  bool Start(std::string_view scene) { return engine_->GetWorld().LoadSceneNow(scene); }
  Engine& GetEngine() { return *engine_; }
  World& GetWorld() { return engine_->GetWorld(); }
  GameClock& Clock() { return engine_->GetClock(); }
  const std::string& Scene() { return GetWorld().ActiveSceneName(); }

  // Frames of the game's own length (1 / target frame rate), as headless runs step them.
  void RunFrame() { engine_->RunFrame(1.0 / engine_->GetClock().TargetFrameRate()); }
  void RunSeconds(double seconds) {
    const double end = engine_->GetClock().UnscaledTime() + seconds - 1e-9;
    while (engine_->GetClock().UnscaledTime() < end) RunFrame();
  }

  GameObject& Find(std::string_view path) {
    GameObject* object = GetWorld().Find(path);
    if (!object) ADD_FAILURE() << "no object " << path << " in " << Scene();
    return *object;
  }
  template <class T>
  T& Get(std::string_view path) {
    T* component = Find(path).GetComponent<T>();
    if (!component) ADD_FAILURE() << path << " has no such component";
    return *component;
  }
  // Calls the button's bound operations, as a tap on it does.
  void Click(std::string_view path) { Get<Button>(path).Click(); }

  std::vector<std::string> problems;  // warning and error lines logged

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace ravelmoor::testing
