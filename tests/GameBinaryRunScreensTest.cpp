#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/CommandRun.h"
#include "tests/support/SceneDump.h"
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

  std::filesystem::path folder_;
};

// Seed 1, steered left once at 2 s, wrecks two police cars before 40 s. The reload of the run
// scene reads the save file back, so
// RESTART on the pause screen keeps the run's statistics and the song and camera chosen in it
// only if it saved them first; the HUD then names the song and camera that play.
TEST_F(GameBinaryRunScreensTest, RestartFromThePauseScreenKeepsWhatTheRunChanged) {
  ASSERT_EQ(Run("--headless --scene MainMenu --seconds 1").exitStatus, 0);  // a save file from before the run
  const std::string script = Script("restart.txt",
                                    "2 down 300 400\n2.6 up\n10 press SongButton\n11 press CameraButton\n40 press "
                                    "PauseButton\n40.5 press RestartButton\n");
  const std::string dump = (folder_ / "dump.json").string();
  const CommandRun run = Run("--headless --scene GameScene --seed 1 --input '" + script +
                             "' --seconds 43 --report - --dump-scene '" + dump + "'");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json state = nlohmann::json::parse(run.out)["state"];
  EXPECT_EQ(state["runs"], 2) << "the run was restarted";
  EXPECT_EQ(state["policeCarsDestroyed"], 2);
  std::map<std::string, nlohmann::json> saved = SavedMembers(folder_ / "data" / "Ravelmoor.dat", folder_);
  EXPECT_EQ(saved["numberOfPoliceCarsDestroyed"], 2);
  EXPECT_EQ(saved["selectedGameMusic"], 1);
  EXPECT_EQ(saved["thirdPersonCamera"], true);
  const nlohmann::json scene = nlohmann::json::parse(ReadWholeFile(dump));
  EXPECT_EQ(LabelIn(scene, "Canvas/HUD/SongButton/Label"), "Song#2");
  EXPECT_EQ(LabelIn(scene, "Canvas/HUD/CameraButton/Label"), "Camera#2");
}

// Seed 2 is wrecked at 23.2 s with 257 cash and the first death's interstitial; at 32.2 s the
// game-over screen's +100 CASH advert is watched to its end.
TEST_F(GameBinaryRunScreensTest, ARewardOnTheGameOverScreenShowsOnItsBankLabel) {
  const std::string script = Script("reward.txt", "30.2 press CloseAdButton\n32.2 press RewardCashButton\n");
  const std::string dump = (folder_ / "dump.json").string();
  const CommandRun run = Run("--headless --scene GameScene --seed 2 --input '" + script +
                             "' --seconds 47 --report - --dump-scene '" + dump + "'");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json state = nlohmann::json::parse(run.out)["state"];
  ASSERT_EQ(state["services"]["rewardsGranted"], 1);
  EXPECT_EQ(state["bank"], 357);
  EXPECT_EQ(LabelIn(nlohmann::json::parse(ReadWholeFile(dump)), "Canvas/GameOverScreen/Panel/Bank"), "Bank : 357");
}

}  // namespace
}  // namespace ravelmoor::testing
