#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/CommandRun.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

// Two minutes of the shipped run with the bot at the wheel, as a player would see them in the
// headless report: the pursuit escalates through its tiers, wrecks police, grows with the
// bonuses and ends the run, whose end is logged and shown.
// Seed 3: a drive the police end inside the two minutes, with a van among them.
TEST(PursuitReportTest, TwoMinutesWithTheBotEscalateAndEndTheRun) {
  const std::filesystem::path folder = FreshTestFolder("pursuit");
  const std::string command = std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" + (folder / "data").string() +
                              "' --log '" + (folder / "run.log").string() +
                              "' --headless --scene GameScene --autopilot --seed 3 --seconds 120 --report -";
  const CommandRun run = RunCommand(command, folder);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out.substr(run.out.find('{')));
  const nlohmann::json& state = report.at("state");
  EXPECT_GT(state.at("policeSpawnedCars").get<int>(), 0) << state.dump();
  EXPECT_GT(state.at("policeSpawnedVans").get<int>(), 0) << state.dump();
  EXPECT_GT(state.at("policeSpawnedTanks").get<int>(), 0) << state.dump();
  EXPECT_EQ(state.at("policeSpawned").get<int>(), state.at("policeSpawnedCars").get<int>() +
                                                      state.at("policeSpawnedVans").get<int>() +
                                                      state.at("policeSpawnedTanks").get<int>());
  EXPECT_GT(state.at("policeWrecked").get<int>(), 0) << state.dump();
  EXPECT_EQ(state.at("policeInPlay").get<int>(),
            state.at("policeSpawned").get<int>() - state.at("policeWrecked").get<int>());
  EXPECT_GT(state.at("quota").get<int>(), 2) << "the bonuses raise the quota";
  EXPECT_LT(state.at("spawnInterval").get<float>(), 3) << "and shorten the interval";
  EXPECT_TRUE(state.at("dead").get<bool>()) << state.dump();
  EXPECT_TRUE(state.at("gameOver").get<bool>()) << "the game-over screen shows 4 s after the end";
  EXPECT_EQ(report.at("log").at("warning").get<int>(), 0);
  EXPECT_EQ(report.at("log").at("error").get<int>(), 0);
  const std::string log = ReadWholeFile(folder / "run.log");
  const std::size_t death = log.find("Log Event 2 Should Registered");
  EXPECT_NE(death, std::string::npos) << log;
  EXPECT_NE(log.find("Loading the interstitial ad.", death), std::string::npos) << log;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ravelmoor::testing
