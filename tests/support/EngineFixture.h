#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"

namespace ravelmoor::testing {

// A scene of one object "A" with a Recorder labelled "a".
inline constexpr std::string_view kOneRecorder = R"({
  "objects": [ { "name": "A", "components": [ { "type": "Recorder", "label": "a" } ] } ]
})";

// An engine on the test content folder (tests/content) with a private data folder, the test
// components registered, its log captured, and frames stepped by hand.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  ~EngineFixture() override;

  Engine& GetEngine() { return *engine_; }
  World& GetWorld();
  // Builds and starts a scene from JSON text ({"objects": [...]}) at once.
  bool LoadScene(std::string_view jsonText, std::string_view sceneName = "Test");
  void RunFrames(int count, double frameSeconds = 0.02);
  // Frames of frameSeconds until `seconds` of unscaled time have passed.
  void RunSeconds(double seconds, double frameSeconds = 0.02);
  GameObject& Find(std::string_view path);
  // The journal since the last call.
  std::vector<std::string> TakeJournal();

  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  std::vector<std::string> errors;    // error lines logged
  std::vector<std::string> warnings;  // warning lines logged

 private:
  std::filesystem::path dataFolder_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ravelmoor::testing
