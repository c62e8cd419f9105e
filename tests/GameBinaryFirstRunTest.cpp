/*
 * Plays a new player's launches one after another on a single data folder and checks when the
 * steering hint shows. The scene dump written at the end of a launch tells whether the hint is up,
 * and the save file tells what the next launch will know. The order matters, since each later
 * launch loads what the one before it saved.
 */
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

constexpr const char* kHint = "Canvas/HUD/FirstRunHint";

// Three launches of the game binary on one data folder, as a new player makes them.
class GameBinaryFirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("first-run"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Plays, then dumps the scene as it stands at the end; the quit at the end saves.
  nlohmann::json Play(const std::string& arguments, const std::string& script) {
    // Each call replaces the script and the dump of the call before; only the data folder carries
    // over.
    std::ofstream(folder_ / "input.txt") << script;
    const std::filesystem::path dump = folder_ / "dump.json";
    const CommandRun run = RunCommand(
        std::string(RAVELMOOR_GAME_BINARY) + " --headless --data-dir '" + (folder_ / "data").string() + "' --input '" +
            (folder_ / "input.txt").string() + "' --dump-scene '" + dump.string() + "' " + arguments,
        folder_);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return nlohmann::json::parse(ReadWholeFile(dump));
  }
  nlohmann::json SavedFlag() { return SavedMembers(folder_ / "data" / "Ravelmoor.dat", folder_)["tutorialComplete"]; }

  std::filesystem::path folder_;
};

TEST_F(GameBinaryFirstRunTest, TheHintShowsOnTheFirstRunUntilTheFirstSteerAndNeverAgain) {
  // The menus are passed by 1.5 s and nothing is pressed after that, so the run goes on unsteered
  // to 6 s.
  const nlohmann::json first = Play("--scene MainMenu --seconds 6",
                                    "0.5 press ConsentAgreeButton\n1.0 press AcceptButton\n1.5 press PlayButton\n");
  EXPECT_EQ(ActiveIn(first, kHint), true) << "a first run that has not steered yet";
  EXPECT_EQ(ActiveIn(first, std::string(kHint) + "/KeyWords"), true) << "no touch screen, no finger: key words";
  EXPECT_EQ(SavedFlag(), false);

  const nlohmann::json steered = Play("--scene GameScene --seconds 4", "1 down 300 400\n1.6 up\n");
  EXPECT_EQ(ActiveIn(steered, kHint), false) << "a finger on the left half steered";
  EXPECT_EQ(SavedFlag(), true);

  // An empty script never steers, so only the saved flag can keep the hint away.
  const nlohmann::json later = Play("--scene GameScene --seconds 2", "");
  EXPECT_EQ(ActiveIn(later, kHint), false) << "the save says the hint was seen";
}

}  // namespace
}  // namespace ravelmoor::testing
