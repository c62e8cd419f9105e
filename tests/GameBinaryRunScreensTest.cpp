#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/CommandRun.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

// The run's pause and game-over screens, played through the game binary with input scripts.
class GameBinaryRunScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("run-screens"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  CommandRun Run(const std::string& arguments) {
    return RunCommand(
        std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" + (folder_ / "data").string() + "' " + arguments, folder_);
  }
  std::string Script(const std::string& name, const std::string& lines) {
    std::ofstream(folder_ / name) << lines;
    return (folder_ / name).string();
  }
  // The save file's plain members by name, as ravelmoor-save dumps them.
  std::map<std::string, nlohmann::json> SavedMembers() {
    const CommandRun dump = RunCommand(
        std::string(RAVELMOOR_SAVE_TOOL_BINARY) + " dump '" + (folder_ / "data" / "Ravelmoor.dat").string() + "'",
        folder_);
    EXPECT_EQ(dump.exitStatus, 0) << dump.err;
    std::map<std::string, nlohmann::json> saved;
    const nlohmann::json record = nlohmann::json::parse(dump.out, nullptr, false);
    if (record.contains("members")) {
      for (const nlohmann::json& member : record["members"]) saved[member["name"].get<std::string>()] = member["value"];
    }
    return saved;
  }

  std::filesystem::path folder_;
};

// Seed 4 wrecks a police car before 40 s. The reload of the run scene reads the save file back, so
// RESTART on the pause screen keeps the run's statistics and the song and camera chosen in it
// only if it saved them first.
TEST_F(GameBinaryRunScreensTest, RestartFromThePauseScreenKeepsWhatTheRunChanged) {
  ASSERT_EQ(Run("--headless --scene MainMenu --seconds 1").exitStatus, 0);  // a save file from before the run
  const std::string script = Script(
      "restart.txt", "10 press SongButton\n11 press CameraButton\n40 press PauseButton\n40.5 press RestartButton\n");
  const CommandRun run = Run("--headless --scene GameScene --seed 4 --input '" + script + "' --seconds 43 --report -");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json state = nlohmann::json::parse(run.out)["state"];
  EXPECT_EQ(state["runs"], 2) << "the run was restarted";
  EXPECT_EQ(state["policeCarsDestroyed"], 1);
  std::map<std::string, nlohmann::json> saved = SavedMembers();
  EXPECT_EQ(saved["numberOfPoliceCarsDestroyed"], 1);
  EXPECT_EQ(saved["selectedGameMusic"], 1);
  EXPECT_EQ(saved["thirdPersonCamera"], true);
}

}  // namespace
}  // namespace ravelmoor::testing
