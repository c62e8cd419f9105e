/*
 * Checks the persistent game state from outside: how it starts, survives a scene load, takes
 * rewards, unlocks entries, saves and pauses. The time formatter is static, so its table of cases
 * needs no engine. The other tests load the run scene through the shared fixture, and all but the
 * start-up test also run one frame before they touch the state. Saving is judged by its effects,
 * namely the file on disk and the count of "Saved" log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "game/GameInit.h"
#include "game/GameManager.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayerData.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"
#include "tests/support/GameRunFixture.h"

namespace ravelmoor::testing {
namespace {

struct TimeDisplayCase {
  float seconds;
  const char* shown;
};

class TimeDisplayTest : public ::testing::TestWithParam<TimeDisplayCase> {};

TEST_P(TimeDisplayTest, ShowsMinutesSecondsAndHundredths) {
  EXPECT_EQ(GameManager::TimeDisplayUpdate(GetParam().seconds), GetParam().shown)
      << "for " << GetParam().seconds << " s";
}

// The halves and quarters are exact in binary, so they test the split alone: 125.25 s is 2
// minutes, 5 seconds and 25 hundredths. Minutes are the top field and do not wrap at 60, so 6000 s
// gives three digits.
INSTANTIATE_TEST_SUITE_P(Examples, TimeDisplayTest,
                         ::testing::Values(TimeDisplayCase{0, "00:00:00"}, TimeDisplayCase{0.5f, "00:00:50"},
                                           TimeDisplayCase{61.5f, "01:01:50"}, TimeDisplayCase{125.25f, "02:05:25"},
                                           // Single precision: 3599.99 times 100 rounds up to 359999 exactly.
                                           TimeDisplayCase{3599.99f, "59:59:99"}, TimeDisplayCase{6000, "100:00:00"}));

using GameManagerTest = GameRunFixture;

TEST_F(GameManagerTest, StartUpRegistersKeepsTheObjectAndRunsAt59FramesPerSecond) {
  LoadRun();
  ASSERT_TRUE(GameManager::instance);
  EXPECT_TRUE(GameManager::instance->Object().IsPersistent());
  EXPECT_EQ(GetEngine().GetClock().TargetFrameRate(), 59);
}

TEST_F(GameManagerTest, ALaterCopyReloadsTheSaveIntoTheFirstAndThenGoes) {
  LoadRun();
  RunFrames(1);
  // This reference is used again after the scene load, which works only because the object is
  // persistent.
  GameManager& first = Game();
  first.totalCurrency = 500;
  SaveLoad::instance->Save();
  first.totalCurrency = 900;  // not saved
  first.gemCount = 3;         // not saved either
  GetWorld().LoadScene("GameTestRun");
  RunFrames(1);  // the load takes effect at the end of this frame; the copies wake in it
  EXPECT_EQ(GameManager::instance.Get(), &first);
  EXPECT_EQ(first.totalCurrency, 500) << "the copy reloads the file into the first state";
  EXPECT_EQ(first.gemCount, 0);
  // The copy is counted one frame after it woke, once its removal has taken effect.
  RunFrames(1);
  int gameStates = 0;
  // The comparison adds 1 for each object that carries the component and 0 for the rest.
  GetWorld().ForEachObject([&](GameObject& object) { gameStates += object.GetComponent<GameManager>() != nullptr; });
  EXPECT_EQ(gameStates, 1);
}

TEST_F(GameManagerTest, AdvertRewardsAddAndConfirmEachTime) {
  LoadRun();
  RunFrames(1);
  GameObject& window = Find("Hud/RewardWindow");
  Game().FreeCoinsReward();
  EXPECT_TRUE(window.IsActiveSelf());
  // The window is still open from the first reward. The second call must add another 100 and leave
  // it open, not toggle it shut.
  Game().FreeCoinsReward();
  EXPECT_EQ(Game().totalCurrency, 200);
  EXPECT_TRUE(window.IsActiveSelf());
  Game().FreeGemReward();
  EXPECT_EQ(Game().gemCount, 5);
  EXPECT_FALSE(std::filesystem::exists(SaveLoad::instance->FilePath())) << "a reward does not save";
}

TEST_F(GameManagerTest, GemsFromARewardStopAtTheLargestCount) {
  LoadRun();
  RunFrames(1);
  // Two below the limit, a reward of 5 would overflow a signed int, so the sum has to be clamped.
  // The second reward starts at the limit itself and must change nothing.
  Game().gemCount = std::numeric_limits<int>::max() - 2;
  Game().FreeGemReward();
  EXPECT_EQ(Game().gemCount, std::numeric_limits<int>::max());
  Game().FreeGemReward();
  EXPECT_EQ(Game().gemCount, std::numeric_limits<int>::max());
}

TEST_F(GameManagerTest, UnlockingEverythingOwnsEveryEntryAndKeepsTheSelection) {
  LoadRun();
  RunFrames(1);
  Game().UnlockAllVehicles();
  Game().UnlockAllEnvironments();
  const std::vector<Players>& vehicles = Game().playerData->players;
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    EXPECT_TRUE(vehicles[i].purchased) << "vehicle " << i;
    // Owning an entry and selecting it are separate flags: every entry becomes purchased, while
    // only entry 0 stays selected.
    EXPECT_EQ(vehicles[i].selected, i == 0) << "vehicle " << i;
  }
  const std::vector<Environments>& environments = Game().envData->enviornments;
  for (std::size_t i = 0; i < environments.size(); ++i) {
    EXPECT_TRUE(environments[i].purchased) << "environment " << i;
    EXPECT_EQ(environments[i].selected, i == 0) << "environment " << i;
  }
}

TEST_F(GameManagerTest, LosingFocusAndQuittingSaveButNotInCheatMode) {
  LoadRun();
  RunFrames(1);
  const std::filesystem::path file = SaveLoad::instance->FilePath();
  GetWorld().NotifyFocusLost();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(InfoCount("Saved"), 1);

  // With the first save deleted, a file found at the end could only come from a new write. The log
  // count staying at 1 shows the same.
  std::filesystem::remove(file);
  Game().cheatModeActivted = true;
  GetWorld().NotifyFocusLost();
  GetEngine().Quit();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(InfoCount("Saved"), 1);
}

// The test above quits only in cheat mode, so the ordinary save on quit is proved here, and the
// count shows it happens once.
TEST_F(GameManagerTest, QuittingSaves) {
  LoadRun();
  RunFrames(1);
  GetEngine().Quit();
  EXPECT_TRUE(std::filesystem::exists(SaveLoad::instance->FilePath()));
  EXPECT_EQ(InfoCount("Saved"), 1);
}

TEST_F(GameManagerTest, TimeScaleAndPauseControls) {
  LoadRun();
  RunFrames(1);
  Game().StopTimeScale();
  EXPECT_EQ(GetEngine().GetClock().TimeScale(), 0);
  Game().ResumeTimeScale();
  EXPECT_EQ(GetEngine().GetClock().TimeScale(), 1);
  Game().PauseGame();
  EXPECT_TRUE(Game().paused);
  Game().ResumeGame();
  EXPECT_FALSE(Game().paused);
  Game().ResetAdTimer();
  EXPECT_EQ(Game().adTimer, 60);
}

}  // namespace
}  // namespace ravelmoor::testing
