#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"

namespace ravelmoor::testing {

// An engine on the shipped content with its own data folder and the game's types, the run scene
// "GameScene" (or the one a derived fixture names in `sceneName_`) loaded; warnings and errors
// are kept, frames are stepped at the game's 59 a second.
class ShippedGameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    dataFolder_ = std::filesystem::temp_directory_path() /
                  ("ravelmoor-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder_);
    std::filesystem::create_directories(dataFolder_);
    engine_ = std::make_unique<Engine>(EngineConfig{RAVELMOOR_CONTENT_DIR, dataFolder_, seed_});
    engine_->GetLog().SetStderrEnabled(false);
    engine_->GetLog().AddSink([this](LogLevel level, std::string_view message) {
      if (level != LogLevel::Info) problems.emplace_back(message);
    });
    RegisterGameTypes(*engine_);
    ASSERT_TRUE(engine_->GetContent().LoadProject());
    ASSERT_TRUE(engine_->GetWorld().LoadSceneNow(sceneName_)) << (problems.empty() ? "" : problems.back());
  }

  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dataFolder_);
  }

  Engine& GetEngine() { return *engine_; }
  World& GetWorld() { return engine_->GetWorld(); }
  void RunFrame() { engine_->RunFrame(1.0 / 59); }
  void RunSeconds(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 59 + 0.5); ++frame) RunFrame();
  }

  std::uint64_t seed_ = 1;
  std::string sceneName_ = "GameScene";
  std::vector<std::string> problems;  // warning and error lines logged

 private:
  std::filesystem::path dataFolder_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ravelmoor::testing
