/*
 * Plays the run scene in small fixed frames on a silent audio device and checks what has happened
 * by a given second: pay, bonuses, heat, score, adverts and the end of the run. Tests load the
 * scene, set its numbers before the first frame, advance time, then read the state back. Time
 * limits are checked just before and just after they fall due, so a change in frame length or in
 * the order of these calls shifts the results. Values reached through Game() carry over from one
 * run to the next, while those of Run() belong to the loaded scene.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "audio/MusicController.h"
#include "crashes/BonusDisplay.h"
#include "game/GameInit.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/time/GameClock.h"
#include "police/PoliceSpawner.h"
#include "screens/CanvasHandler.h"
#include "services/AdsManager.h"
#include "services/FirebaseMyScript.h"
#include "tests/support/GameRunFixture.h"

namespace ravelmoor::testing {
namespace {

// Fifty frames make one second; the tests subtract or add a frame or two to land on either side of
// a deadline.
constexpr double kFrame = 0.02;

class LevelManagerTimelineTest : public GameRunFixture {
 protected:
  // The run scene with its numbers set before anything starts.
  void StartRun(float bonusInterval = 30, float spawnTime = 3, float maxHeat = 25) {
    LoadRun();
    // Despite its name this field takes the seconds between bonuses. Tests that are not about
    // bonuses pass 1000 so that none falls due.
    Run().bonusTimerElapsed = bonusInterval;
    Run().maxHeat = maxHeat;
    PoliceSpawner::instance->policeSpawnTime = spawnTime;
  }
  PoliceSpawner& Spawner() { return *PoliceSpawner::instance.Get(); }
  // How often the bonus siren was started, as the silent device heard it.
  int BonusSirenPlays() {
    const AudioSource* siren = MusicController::Instance->policeSiren2.Get();
    int starts = 0;
    // Each comparison adds one for a start; records of other kinds add nothing.
    for (const AudioRecord& record : GetEngine().GetAudio().Recorder()->RecordsOf(siren))
      starts += record.kind == AudioRecord::Kind::Start;
    return starts;
  }
};

TEST_F(LevelManagerTimelineTest, StartUpClearsTheDeathAndReportsTheLevel) {
  LoadRun();
  // Both flags are raised before the first frame, so the start-up has something to clear or to
  // leave alone.
  Game().dead = true;
  Game().paused = true;
  RunFrames(1);
  EXPECT_FALSE(Game().dead);
  EXPECT_TRUE(Game().paused) << "a run's start leaves the pause flag alone";
  EXPECT_EQ(FirebaseMyScript::Instance->SentEvents(), std::vector<std::string>{"Current_LevelGameTestRun"});
  EXPECT_EQ(InfoCount("Log Event 1 Should Registered"), 1);
  EXPECT_EQ(InfoCount("Ye Scene GameTestRun"), 2) << "once by the music controller, once by the run";
  EXPECT_TRUE(MusicController::Instance->gameMusic->IsPlaying());
  EXPECT_TRUE(MusicController::Instance->policeSiren->IsPlaying());
}

TEST_F(LevelManagerTimelineTest, StartingBonusComesOneSecondIntoTheRun) {
  StartRun();
  // 0.98 s is 49 frames, one short of the bonus; the two frames after it reach 1.02 s.
  RunSeconds(0.98);
  EXPECT_EQ(Run().cash, 0);
  RunFrames(2);
  EXPECT_EQ(Run().cash, 57);
  // The starting bonus also sets what the next timed bonus will pay.
  EXPECT_EQ(Run().cashReward, 750);
  EXPECT_EQ(BonusDisplay::Instance->BonusText(), "") << "the starting bonus shows no pop-up";
  EXPECT_EQ(BonusSirenPlays(), 0) << "and plays no siren";
  EXPECT_EQ(GameInit::Instance->canvasHandler->CashPopCount(), 1);
}

// The expected cash includes the starting bonus of 57, which is paid with or without a player in a
// vehicle.
struct TimePayCase {
  bool inCar;
  double seconds;
  int cash;
};

class TimePayTest : public LevelManagerTimelineTest, public ::testing::WithParamInterface<TimePayCase> {};

TEST_P(TimePayTest, PaysFiftyEveryFiveSecondsOnlyWithAPlayerInPlay) {
  StartRun(1000);
  // One frame passes before the flag is set, and the same frame is taken off the wait below, so
  // 5.1 s is 0.02 s plus 5.08 s.
  RunFrames(1);
  Game().inCar = GetParam().inCar;
  RunSeconds(GetParam().seconds - kFrame);
  EXPECT_EQ(Run().cash, GetParam().cash) << "after " << GetParam().seconds << " s, in a vehicle: " << GetParam().inCar;
}

// At 10.1 s two payments have come, 57 + 2 * 50 = 157, and at 30.1 s six, 57 + 6 * 50 = 357. At
// 4.9 s the first is still to come.
INSTANTIATE_TEST_SUITE_P(Runs, TimePayTest,
                         ::testing::Values(TimePayCase{true, 4.9, 57}, TimePayCase{true, 5.1, 107},
                                           TimePayCase{true, 10.1, 157}, TimePayCase{true, 30.1, 357},
                                           TimePayCase{false, 10.1, 57}, TimePayCase{false, 30.1, 57}));

// One timed bonus raises three things together: the reward by 750, the car quota by one from its
// initial 2, and the pace of spawning, by taking 0.25 s off the spawn time down to 1.5 s.
// lastShown is the pop-up of the latest bonus, empty before the first.
struct BonusCase {
  float interval;
  float spawnTime;
  double seconds;
  int bonuses;
  int cash;  // starting bonus + time pay + bonuses
  int quota;
  float spawnTimeAfter;
  const char* lastShown;
};

class BonusTest : public LevelManagerTimelineTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusTest, EachBonusPaysMoreAndEscalatesThePursuit) {
  const BonusCase& c = GetParam();
  StartRun(c.interval, c.spawnTime);
  RunSeconds(c.seconds);
  EXPECT_EQ(Run().cash, c.cash) << "after " << c.seconds << " s";
  EXPECT_EQ(Spawner().numberOfCarsToSpawn, c.quota);
  EXPECT_FLOAT_EQ(Spawner().policeSpawnTime, c.spawnTimeAfter);
  EXPECT_EQ(BonusSirenPlays(), c.bonuses);
  EXPECT_EQ(BonusDisplay::Instance->BonusText(), c.lastShown);
  // The reward already stands at the next bonus's amount: after two bonuses, 750 and 1500, it
  // reads 2250.
  EXPECT_FLOAT_EQ(Run().cashReward, 750.0f * static_cast<float>(c.bonuses + 1));
}

// Bonus number n pays 750 * n, so six of them pay 750 * (1 + 2 + 3 + 4 + 5 + 6) = 750 * 21, and
// eight pay 750 * 36. Time pay adds 50 for each five seconds passed.
INSTANTIATE_TEST_SUITE_P(Runs, BonusTest,
                         ::testing::Values(BonusCase{10, 3, 9.9, 0, 57 + 50, 2, 3, ""},
                                           BonusCase{10, 3, 10.1, 1, 57 + 100 + 750, 3, 2.75f, "+750"},
                                           BonusCase{10, 3, 20.1, 2, 57 + 200 + 750 + 1500, 4, 2.5f, "+1500"},
                                           BonusCase{10, 3, 30.1, 3, 57 + 300 + 750 + 1500 + 2250, 5, 2.25f, "+2250"},
                                           // The sixth bonus brings the interval to 1.5 s; later ones leave it there.
                                           BonusCase{5, 3, 30.5, 6, 57 + 300 + 750 * 21, 8, 1.5f, "+4500"},
                                           BonusCase{5, 3, 41, 8, 57 + 400 + 750 * 36, 10, 1.5f, "+6000"}));

// The reward begins at 57. The bonus at 0.7 s pays that and raises it to 57 + 750 = 807; the
// starting bonus at 1 s pays 807 and sets the reward to 750, which the second bonus pays at 1.4 s.
TEST_F(LevelManagerTimelineTest, ABonusBeforeTheStartingBonusPaysTheStartingAmount) {
  StartRun(0.7f);
  RunSeconds(0.8);
  EXPECT_EQ(Run().cash, 57);
  EXPECT_EQ(BonusDisplay::Instance->BonusText(), "+57");
  RunSeconds(0.4);
  EXPECT_EQ(Run().cash, 57 + 807) << "the starting bonus pays the raised reward";
  EXPECT_EQ(Run().cashReward, 750);
  RunSeconds(0.4);
  EXPECT_EQ(Run().cash, 57 + 807 + 750);
}

struct HeatCase {
  float maxHeat;
  double seconds;
  float heat;
};

class HeatTest : public LevelManagerTimelineTest, public ::testing::WithParamInterface<HeatCase> {};

TEST_P(HeatTest, HeatRisesOnePerSecondUpToItsCeiling) {
  StartRun(1000, 3, GetParam().maxHeat);
  RunSeconds(GetParam().seconds);
  // The tolerance covers one frame of 0.02 s and rounding. It would also let heat pass slightly
  // over the ceiling, which the next check forbids.
  EXPECT_NEAR(Run().heat, GetParam().heat, 0.03) << "after " << GetParam().seconds << " s";
  EXPECT_LE(Run().heat, GetParam().maxHeat);
  // Score has no ceiling: in the 60 s case it reaches 60 while heat stays at 25.
  EXPECT_NEAR(Run().score, GetParam().seconds, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Runs, HeatTest,
                         ::testing::Values(HeatCase{25, 12.5, 12.5}, HeatCase{25, 25.5, 25}, HeatCase{25, 60, 25},
                                           HeatCase{10, 12, 10}));

TEST_F(LevelManagerTimelineTest, HeatStopsExactlyAtTheCeiling) {
  StartRun(1000, 3, 25);
  RunSeconds(40);
  // Compared exactly, since summed frame times need not land on 25 by themselves: the last step
  // has to be cut to the ceiling.
  EXPECT_EQ(Run().heat, 25.0f);
}

TEST_F(LevelManagerTimelineTest, WithNobodyInPlayNeitherScoreNorHeatNorBonusAdvance) {
  // With a bonus due every 2 s, ten seconds would bring several if the timer still ran.
  StartRun(2);
  RunFrames(1);  // the first frame already counts in the vehicle
  Game().inCar = false;
  const float score = Run().score, heat = Run().heat, bonusTimer = Run().BonusTimer();
  RunSeconds(10);
  EXPECT_EQ(Run().score, score);
  EXPECT_EQ(Run().heat, heat);
  EXPECT_EQ(Run().BonusTimer(), bonusTimer);
  // The starting bonus alone: its delay does not depend on the player, while the time pay does.
  EXPECT_EQ(Run().cash, 57);
}

// The pause flag holds back the run's per-frame counting, but the time pay follows the clock,
// which the flag does not stop. Compare the stopped clock in the next test.
TEST_F(LevelManagerTimelineTest, APausedRunAdvancesNothingButTheTimePayStillArrives) {
  StartRun(2);
  RunFrames(1);
  Game().paused = true;
  Game().adTimer = 10;
  const float score = Run().score, heat = Run().heat;
  RunSeconds(10.1);
  EXPECT_EQ(Run().score, score);
  EXPECT_EQ(Run().heat, heat);
  EXPECT_EQ(Spawner().numberOfCarsToSpawn, 2) << "no bonus while paused";
  EXPECT_EQ(Game().adTimer, 10) << "not even the advert timer runs";
  EXPECT_EQ(Run().cash, 57 + 100) << "the time scale stayed at 1";

  Game().paused = false;
  RunSeconds(1);
  // Counting goes on from where it stood; the ten paused seconds are not made up.
  EXPECT_NEAR(Run().score, score + 1, 0.03);
  EXPECT_NEAR(Game().adTimer, 9, 0.03);
}

TEST_F(LevelManagerTimelineTest, AStoppedClockHoldsTheTimePayAndTheBonuses) {
  StartRun(2);
  RunFrames(1);
  GetEngine().GetClock().SetTimeScale(0);
  const float score = Run().score;
  RunSeconds(10);
  // Not even the starting bonus comes, because its one-second delay is counted in scaled time.
  EXPECT_EQ(Run().cash, 0);
  EXPECT_EQ(Run().score, score);
}

TEST_F(LevelManagerTimelineTest, TheEndOfTheRunRunsOnceWithItsDelayedCalls) {
  StartRun(1000);
  // At 2 the counter can fall once without asking for an advert, so a drop to 1 shows that the
  // delayed call ran exactly once.
  Game().adCounter = 2;
  RunSeconds(2);
  const float scoreBefore = Run().score;
  Game().dead = true;
  RunFrames(1);
  EXPECT_TRUE(Run().AlreadyDead());
  EXPECT_NEAR(Run().score, scoreBefore + kFrame, 1e-4) << "the frame that sees the death still counts";
  EXPECT_FALSE(Find("Hud/NewsTab").IsActiveSelf());
  EXPECT_FALSE(Find("Hud/PauseButton").IsActiveSelf());
  EXPECT_TRUE(MusicController::Instance->IsRoutineRunning("FadeToStopMusics"));
  EXPECT_EQ(FirebaseMyScript::Instance->SentEvents(),
            (std::vector<std::string>{"Current_LevelGameTestRun", "Death_On_LevelGameTestRun"}));
  EXPECT_EQ(InfoCount("Log Event 2 Should Registered"), 1);

  // One frame has passed since the death was seen, so this wait ends at 0.98 s and the next two
  // frames reach 1.02 s.
  RunSeconds(1 - 2 * kFrame);
  EXPECT_EQ(Game().adCounter, 2) << "the advert counter runs 1 s after the death";
  RunFrames(2);
  EXPECT_EQ(Game().adCounter, 1);

  GameObject& gameOver = Find("Hud/GameOver");
  // Continues from 1.02 s to 3.98 s after the death; two more frames bring it to 4.02 s.
  RunSeconds(3 - 2 * kFrame);
  EXPECT_FALSE(gameOver.IsActiveSelf()) << "the game-over screen comes 4 s after the death";
  RunFrames(2);
  EXPECT_TRUE(gameOver.IsActiveSelf());

  const int cash = Run().cash;
  // Long enough for four more time payments, had they still been due.
  RunSeconds(20);
  EXPECT_EQ(Run().score, scoreBefore + static_cast<float>(kFrame)) << "the run is inert after the death";
  EXPECT_EQ(Run().cash, cash) << "the time pay pays nothing after the death";
  EXPECT_EQ(Game().adCounter, 1) << "the sequence ran once";
  EXPECT_EQ(InfoCount("Log Event 2 Should Registered"), 1);
}

// The two lists run in parallel, one entry per death, and must have equal lengths because the loop
// is bounded by the first alone.
struct AdvertCase {
  int counterAtStart;
  std::vector<int> countersAfterEachDeath;
  std::vector<int> advertsAfterEachDeath;  // interstitials asked for so far
};

class AdvertCounterTest : public LevelManagerTimelineTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(AdvertCounterTest, EveryThirdDeathAsksForAnAdvert) {
  const AdvertCase& c = GetParam();
  StartRun();
  Game().adCounter = c.counterAtStart;
  for (std::size_t death = 0; death < c.countersAfterEachDeath.size(); ++death) {
    RunSeconds(1.5);
    Game().dead = true;
    // Passes the advert check one second after the death but stops short of the game-over screen
    // at four.
    RunSeconds(1.5);
    EXPECT_EQ(Game().adCounter, c.countersAfterEachDeath[death]) << "after death " << death + 1;
    EXPECT_EQ(AdsManager::Instance->ShowInterstitialCalls(), c.advertsAfterEachDeath[death])
        << "after death " << death + 1;
    GetWorld().LoadScene("GameTestRun");  // the retry
    // The new run's start-up clears the death flag in this frame, so the next death can be seen
    // afresh.
    RunFrames(1);
  }
}

// A death takes one off the counter; when that leaves nothing, an advert is asked for and the
// counter returns to 3. From 3 this goes 2, 1, 3, 2, with the advert at the third death.
INSTANTIATE_TEST_SUITE_P(Deaths, AdvertCounterTest,
                         ::testing::Values(AdvertCase{3, {2, 1, 3, 2}, {0, 0, 1, 1}},
                                           // A fresh install shows one at the first death.
                                           AdvertCase{0, {3, 2, 1, 3}, {1, 1, 1, 2}},
                                           // A save holding the lowest counter: it stops there, then shows one.
                                           AdvertCase{std::numeric_limits<int>::min(), {3, 2}, {1, 1}}));

struct AdTimerCase {
  int adCounter;
  float adTimer;
  double seconds;
  float adTimerAfter;
};

class AdTimerTest : public LevelManagerTimelineTest, public ::testing::WithParamInterface<AdTimerCase> {};

TEST_P(AdTimerTest, TheAdvertTimerRunsDownOnlyWhileNoDeathsAreCounted) {
  StartRun();
  Game().adCounter = GetParam().adCounter;
  Game().adTimer = GetParam().adTimer;
  RunSeconds(GetParam().seconds);
  EXPECT_NEAR(Game().adTimer, GetParam().adTimerAfter, 0.03) << "counter " << GetParam().adCounter;
}

// A counter of 1 holds the timer at 10, while 0 or below lets it lose a second per second. One
// second left over a two-second run ends at 0, not at -1.
INSTANTIATE_TEST_SUITE_P(Runs, AdTimerTest,
                         ::testing::Values(AdTimerCase{1, 10, 2, 10}, AdTimerCase{0, 10, 2, 8}, AdTimerCase{0, 1, 2, 0},
                                           AdTimerCase{-1, 5, 1, 4}));

TEST_F(LevelManagerTimelineTest, BankingAndTheBestScore) {
  StartRun();
  RunFrames(1);
  Game().highestScore = 40;
  // An equal or lower score leaves the best as it is; only a higher one replaces it, fraction
  // included.
  Run().CompareScore(40);
  EXPECT_EQ(Game().highestScore, 40);
  Run().CompareScore(39.5f);
  EXPECT_EQ(Game().highestScore, 40);
  Run().CompareScore(41.25f);
  EXPECT_EQ(Game().highestScore, 41.25f);
  Game().totalCurrency = 1000;
  // Adds to what was banked before: 1000 + 357.
  Run().AddToTotalCurrency(357);
  EXPECT_EQ(Game().totalCurrency, 1357);
}

}  // namespace
}  // namespace ravelmoor::testing
