#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "garage/PlayerData.h"
#include "garage/Players.h"
#include "persistence/SaveLoad.h"
#include "tests/support/CommandRun.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

// A player who bought the driver on foot selects him in the garage and plays: the run's time and
// heat count, the police come, and the house he walks into stops him in the world.
class OnFootRunTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("onfoot"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The save of a player who owns the driver on foot, as the game writes it.
  void SaveOwningTheDriverOnFoot() {
    ShippedEngine game(folder_ / "data");
    ASSERT_TRUE(game.Start("MainMenu"));
    bool found = false;
    for (Players& entry : GameManager::instance->playerData->players) {
      if (entry.carName != "On Foot") continue;
      entry.purchased = true;
      found = true;
    }
    ASSERT_TRUE(found) << "no \"On Foot\" in the vehicle catalogue";
    GameManager::instance->policyAccepted = true;
    SaveLoad::instance->Save();
  }

  std::filesystem::path folder_;
};

TEST_F(OnFootRunTest, TheRunOnFootCountsAndAHouseKeepsTheWalkerInTheWorld) {
  SaveOwningTheDriverOnFoot();
  // The garage opens on the first vehicle; the driver on foot is the last of eight.
  std::string script;
  for (int next = 0; next < 7; ++next) script += std::to_string(0.5 + 0.4 * next) + " press NextButton\n";
  script +=
      "3.5 press SelectButton\n4.0 press BackButton\n6.0 press ConsentAgreeButton\n6.5 press PlayButton\n"
      "8.0 down 1400 300\n8.5 up\n";  // one short steer, toward the houses
  const std::filesystem::path scriptFile = folder_ / "script.txt";
  std::ofstream(scriptFile) << script;
  const CommandRun run = RunCommand(std::string(RAVELMOOR_GAME_BINARY) +
                                        " --headless --scene Garage --seconds 90 --report - --dump-scene '" +
                                        (folder_ / "scene.json").string() + "' --data-dir '" +
                                        (folder_ / "data").string() + "' --input '" + scriptFile.string() + "'",
                                    folder_);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json state = nlohmann::json::parse(run.out.substr(run.out.find('{'))).at("state");
  ASSERT_EQ(state.at("selectedVehicle"), "On Foot") << ReadWholeFile(folder_ / "data" / "ravelmoor.log");
  const std::vector<std::string> scenes = state.at("scenesVisited");
  ASSERT_NE(std::find(scenes.begin(), scenes.end(), "GameScene"), scenes.end()) << state.dump();
  EXPECT_FALSE(state.at("inCar").get<bool>()) << "he walked the run";
  EXPECT_GT(state.at("score").get<double>(), 30) << "the run's time stood still on foot: " << state.dump();
  EXPECT_GT(state.at("heat").get<double>(), 10) << state.dump();
  EXPECT_GT(state.at("policeSpawned").get<int>(), 0) << state.dump();
  // A house stopped him; he walks on the spot until the police come or the player steers away,
  // on the town's ground, not under it.
  const nlohmann::json scene = nlohmann::json::parse(ReadWholeFile(folder_ / "scene.json"));
  const auto walker = std::find_if(scene["objects"].begin(), scene["objects"].end(),
                                   [](const nlohmann::json& object) { return object["name"] == "DriverOnFoot"; });
  ASSERT_NE(walker, scene["objects"].end()) << "no driver on foot in the run scene";
  const std::vector<double> at = (*walker)["position"];
  EXPECT_NEAR(at[1], 0, 1) << "he left the world at (" << at[0] << ", " << at[1] << ", " << at[2] << ")";
}

}  // namespace
}  // namespace ravelmoor::testing
