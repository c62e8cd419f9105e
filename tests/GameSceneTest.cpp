/*
 * Plays the real run scene from start to bonus or time limit, with the autopilot at the wheel. One
 * test builds the engine in this process and watches its log and live objects. The other starts
 * the game binary headless and learns the outcome only from its exit status, its JSON report and
 * the save file. Each works in a temporary folder of its own and deletes it when it gets to the
 * end.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "app/GameTypes.h"
#include "autopilot/Autopilot.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace ravelmoor::testing {
namespace {

// The process id keeps parallel test runs apart and the name separates the tests. Clearing first
// matters because a failed ASSERT returns before the cleanup, and a later process may get the same
// id.
std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ravelmoor-gamescene-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(GameSceneTest, TheShippedRunSceneRunsWithoutAMissingPiece) {
  const std::filesystem::path data = FreshFolder("inprocess");
  // These outlive the engine because the log sink writes to them by reference. The count is
  // checked after the inner block, so problems logged during engine shutdown are included.
  int problems = 0;
  std::string lastProblem;
  {
    Engine engine(EngineConfig{RAVELMOOR_CONTENT_DIR, data, 1});
    engine.GetLog().SetStderrEnabled(false);
    // Added before types and content are loaded, so that problems in those steps count too.
    // Everything except Info is a problem.
    engine.GetLog().AddSink([&](LogLevel level, std::string_view message) {
      if (level == LogLevel::Info) return;
      ++problems;
      lastProblem = message;
    });
    RegisterGameTypes(engine);
    ASSERT_TRUE(engine.GetContent().LoadProject());
    ASSERT_TRUE(engine.GetWorld().LoadSceneNow("GameScene")) << lastProblem;
    // Driven, as a player drives: left alone, a vehicle runs into the police or a wall.
    Autopilot driver(1);
    // 59 * 35 = 2065 steps of 1/59 s make 35 s of play, enough to pass the bonus at 30 s.
    for (int frame = 0; frame < 59 * 35; ++frame) {
      driver.DriveBeforeFrame(engine);
      engine.RunFrame(1.0 / 59);
    }
    ASSERT_TRUE(LevelManager::Instance);
    EXPECT_TRUE(GameManager::instance->inCar);
    EXPECT_EQ(LevelManager::Instance->heat, LevelManager::Instance->maxHeat);
    EXPECT_GT(LevelManager::Instance->cash, 750) << "the first bonus comes at 30 s";
  }
  EXPECT_EQ(problems, 0) << lastProblem;
  std::filesystem::remove_all(data);
}

TEST(GameSceneTest, AHeadlessRunReportsTheRunAndSavesOnQuit) {
  const std::filesystem::path folder = FreshFolder("binary");
  const std::filesystem::path report = folder / "report.json";
  const std::string command = std::string(RAVELMOOR_GAME_BINARY) +
                              " --headless --autopilot --scene GameScene --seconds 30 --data-dir '" +
                              (folder / "data").string() + "' --report '" + report.string() + "' >/dev/null 2>&1";
  // The result is a wait status, not an exit code: it must first show a normal exit, as a crash by
  // signal has no code to read.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::ifstream file(report);
  const nlohmann::json state = nlohmann::json::parse(file).at("state");
  // Checked before the reads below, since at() throws on the first absent key, while this loop
  // names each one.
  for (const char* key : {"score", "cash", "heat", "maxHeat", "bank", "gems", "best", "dead", "inCar", "paused",
                          "adCounter", "adTimer"}) {
    EXPECT_TRUE(state.contains(key)) << "the report's state has no " << key << ": " << state.dump();
  }
  // The tolerance is just under three frames at 59 per second.
  EXPECT_NEAR(state.at("score").get<double>(), 30, 0.05);
  EXPECT_EQ(state.at("cash").get<int>(), 57 + 5 * 50) << state.dump();
  EXPECT_EQ(state.at("heat").get<double>(), 25);
  EXPECT_TRUE(state.at("inCar").get<bool>());
  EXPECT_FALSE(state.at("dead").get<bool>());
  // The HUD as shown, refreshed every tenth of a second: a pay in the last one may not show yet.
  const nlohmann::json& hud = state.at("hud");
  // Allows for the display lag: any time from 29.90 to 30.00 passes.
  EXPECT_TRUE(std::regex_match(hud.at("score").get<std::string>(), std::regex("00:(29:9[0-9]|30:00)"))) << hud.dump();
  // Only the seven-character label is compared, because the amount may lag behind the true cash.
  EXPECT_EQ(hud.at("cash").get<std::string>().substr(0, 7), "Cash : ") << hud.dump();
  EXPECT_EQ(hud.at("heat").get<double>(), 1) << "the meter is full at the ceiling";
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "Ravelmoor.dat"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ravelmoor::testing
