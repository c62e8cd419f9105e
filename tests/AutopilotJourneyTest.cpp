/*
 * Plays the shipped game with an AutopilotJourney at the controls and checks what it does beyond
 * steering: pausing, leaving a stuck run, and buying a place from the menu. Each test starts a
 * ShippedEngine in a subfolder of its own, then repeats DriveBeforeFrame and RunFrame, in that
 * order, until the clock or LevelManager::Instance ends the loop. Results are read from the game's
 * global instances while that game is alive; Drive copies them into a RunMoment so that two games
 * can be compared after both are gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autopilot/AutopilotJourney.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "garage/EnviornmentData.h"
#include "platform/core/Transform.h"
#include "police/PoliceSpawner.h"
#include "services/AdsManager.h"
#include "tests/support/PoliceInTheCity.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

// Where a run stood at a moment of game time.
struct RunMoment {
  Vector3 position;
  Quaternion rotation;
  float score = 0;
  int cash = 0;
  float heat = 0;
  int policeSpawned = 0;
  std::vector<Vector3> police;  // where each police vehicle in play is
  // Unscaled time, so a pause shows up here although both runs are sampled at the same game time.
  double realSeconds = 0;
  int pauses = 0;
};

class AutopilotJourneyTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("journey"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Without its pause control the bot has nothing to pause with and drives the run straight through.
  static void HidePauseButton(ShippedEngine& game) { game.Find("Canvas/HUD/PauseButton").SetActive(false); }

  // Both callers get the same arguments for game and pilot, so only the pause button separates
  // their runs, and the name keeps their folders apart. The checks in here are EXPECT because
  // gtest's ASSERT works only in a function that returns void.
  RunMoment Drive(const char* name, bool pauseControl, double gameSeconds) {
    ShippedEngine game(folder_ / name, 4);
    EXPECT_TRUE(game.Start("GameScene"));
    if (!pauseControl) HidePauseButton(game);
    AutopilotJourney pilot(4, false);
    // Game time ends the loop, not a count of frames: a run with a pause in it needs more frames
    // to reach the same 16 seconds.
    while (game.Clock().Time() < gameSeconds) {
      pilot.DriveBeforeFrame(game.GetEngine());
      game.RunFrame();
    }
    EXPECT_EQ(game.problems, std::vector<std::string>{});
    const Transform& car = PlayerSpawner::instance->player->GetTransform();
    const LevelManager& run = *LevelManager::Instance.Get();
    EXPECT_FALSE(GameManager::instance->paused);
    std::vector<Vector3> police;
    // Empty references are skipped and the others keep their order, which the caller's comparison
    // by index relies on.
    for (const Ref<GameObject>& vehicle : PoliceSpawner::instance->policeCars) {
      if (vehicle) police.push_back(vehicle->GetTransform().Position());
    }
    // The order must be that of RunMoment's fields: two floats such as score and heat could change
    // places without a compile error.
    return {car.Position(),
            car.Rotation(),
            run.score,
            run.cash,
            run.heat,
            PoliceSpawner::instance->CarsSpawned() + PoliceSpawner::instance->VansSpawned(),
            police,
            game.Clock().UnscaledTime(),
            pilot.PausesTaken()};
  }

  std::filesystem::path folder_;
};

TEST_F(AutopilotJourneyTest, APauseChangesNothingInTheRunButItsLength) {
  const RunMoment straight = Drive("straight", false, 16);
  const RunMoment paused = Drive("paused", true, 16);
  EXPECT_EQ(straight.pauses, 0);
  ASSERT_EQ(paused.pauses, 1);
  EXPECT_GE(paused.realSeconds - straight.realSeconds, AutopilotJourney::kPauseLength);
  // From here on the comparison has no tolerance: a pause that let the simulation move even
  // slightly would show as a difference.
  EXPECT_EQ(paused.position.x, straight.position.x);
  EXPECT_EQ(paused.position.y, straight.position.y);
  EXPECT_EQ(paused.position.z, straight.position.z);
  EXPECT_EQ(paused.rotation.w, straight.rotation.w);
  EXPECT_EQ(paused.rotation.y, straight.rotation.y);
  EXPECT_EQ(paused.score, straight.score);
  EXPECT_EQ(paused.cash, straight.cash);
  EXPECT_EQ(paused.heat, straight.heat);
  EXPECT_EQ(paused.policeSpawned, straight.policeSpawned);
  // Equal sizes keep the index below inside both lists, and a list that is not empty keeps the
  // loop from passing with nothing compared.
  ASSERT_EQ(paused.police.size(), straight.police.size());
  ASSERT_FALSE(straight.police.empty()) << "police on their way while the run was paused";
  for (std::size_t i = 0; i < straight.police.size(); ++i) {
    EXPECT_EQ(paused.police[i].x, straight.police[i].x) << "police vehicle " << i;
    EXPECT_EQ(paused.police[i].z, straight.police[i].z) << "police vehicle " << i;
  }
  EXPECT_GT(straight.score, 10) << "it drove";
}

// A vehicle that gets nowhere (here held still; in play, wedged nose first in a corner with no
// reverse gear) is given up through the pause screen after kGiveUpAfter, and the next run begins.
TEST_F(AutopilotJourneyTest, ARunWhoseVehicleGetsNowhereIsLeftThroughThePauseScreen) {
  ShippedEngine game(folder_ / "stalled", 4);
  ASSERT_TRUE(game.Start("GameScene"));
  AutopilotJourney pilot(4, false);
  game.RunFrame();
  // Kept only to be compared with the current instance, never dereferenced, since the restart
  // replaces the run it belongs to.
  const LevelManager* stalled = LevelManager::Instance.Get();
  HoldPlayer();
  PoliceSpawner::instance->numberOfCarsToSpawn = 0;
  double gaveUpAt = -1;
  // Ends as soon as the instance changes, be it to null or to a new run, or after 40 seconds of
  // game time if the bot never gives up.
  while (LevelManager::Instance.Get() == stalled && game.Clock().Time() < 40) {
    pilot.DriveBeforeFrame(game.GetEngine());
    game.RunFrame();
    // Records only the first frame that shows a run given up; -1 stays if there was none, and the
    // time check below then fails.
    if (gaveUpAt < 0 && pilot.RunsGivenUp() > 0) gaveUpAt = game.Clock().Time();
  }
  EXPECT_EQ(pilot.RunsGivenUp(), 1);
  EXPECT_NEAR(gaveUpAt, AutopilotJourney::kGiveUpAfter, 1.0);
  ASSERT_TRUE(LevelManager::Instance) << "the restart began a run, in " << game.Scene();
  EXPECT_NE(LevelManager::Instance.Get(), stalled);
  EXPECT_FALSE(GameManager::instance->paused);
  EXPECT_EQ(game.problems, std::vector<std::string>{});
}

TEST_F(AutopilotJourneyTest, AtTheMenuItLooksAtTheProfileThenBuysAPlaceItCanAffordAndStartsThere) {
  ShippedEngine game(folder_ / "places");
  ASSERT_TRUE(game.Start("MainMenu"));
  GameManager& state = *GameManager::instance.Get();
  Environments& docks = state.envData->enviornments[1];
  docks.sceneToLoad = "GameScene";  // a place whose scene this build has
  // The price plus 250, so exactly 250 is left once the place is bought.
  state.totalCurrency = docks.price + 250.0;
  AutopilotJourney pilot(4, false);
  bool sawProfile = false, sawPlaces = false;
  while (!LevelManager::Instance && game.Clock().UnscaledTime() < 60) {
    pilot.DriveBeforeFrame(game.GetEngine());
    game.RunFrame();
    // Both flags are gathered after every frame, because a screen seen on the way may be gone when
    // the loop ends.
    sawProfile |= game.GetWorld().FindActiveByName("ProfileScreen") != nullptr;
    sawPlaces |= game.Scene() == "Environments";
  }
  ASSERT_TRUE(LevelManager::Instance) << "a run began, in " << game.Scene();
  EXPECT_TRUE(sawProfile);
  EXPECT_TRUE(sawPlaces);
  EXPECT_EQ(pilot.PlacesBought(), 1);
  EXPECT_TRUE(docks.purchased);
  EXPECT_TRUE(docks.selected);
  EXPECT_FALSE(state.envData->enviornments[0].selected);
  EXPECT_EQ(state.selectedEnv, 1);
  // What was left after the place, and the free cash of the garage visit's rewarded advert.
  EXPECT_DOUBLE_EQ(state.totalCurrency, 250 + 100.0 * AdsManager::Instance->RewardsGranted());
  // A run without problems passes too; any problem other than the one missing picture fails.
  for (const std::string& problem : game.problems) {
    EXPECT_NE(problem.find("no picture of \"HighFellPass\""), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace ravelmoor::testing
