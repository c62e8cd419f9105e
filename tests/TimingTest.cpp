/*
 * Checks delayed calls, routines and physics steps against the engine's scaled game time. A
 * Recorder component writes each callback to a journal; the tests run frames, drain that journal
 * and compare its entries or their times. Draining removes the entries, so each check sees only
 * what happened since the previous one. The parameterised suite at the end counts steps for
 * different frame lengths and time scales.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/GameClock.h"
#include "platform/time/RoutineRunner.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TimingTest : public EngineFixture {
 protected:
  // One frame is run and its journal discarded, so start-up entries don't show up in a test's
  // results.
  void SetUp() override {
    ASSERT_TRUE(LoadScene(kOneRecorder));
    RunFrames(1);
    TakeJournal();
  }
  Recorder& A() { return *Find("A").GetComponent<Recorder>(); }
  // Runs frames of 0.02 s and returns the times (after the frame) at which `line` was journaled.
  std::vector<double> TimesOf(const std::string& line, int frames) {
    // Drains the journal after every frame to tie entries to that frame's time; entries other than
    // the requested line are lost to later checks.
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      for (const std::string& entry : TakeJournal()) {
        if (entry == line) times.push_back(GetEngine().GetClock().Time() - start_);
      }
    }
    return times;
  }
  // Call before TimesOf, which reports times relative to this moment.
  void MarkStart() { start_ = GetEngine().GetClock().Time(); }

 private:
  double start_ = 0;
};

// Sizes must match, so an extra or missing call fails too. The tolerance absorbs rounding from
// adding up frame times.
MATCHER_P(NearTimes, expected, "") {
  if (arg.size() != expected.size()) return false;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    if (std::abs(arg[i] - expected[i]) > 1e-6) return false;
  }
  return true;
}

TEST_F(TimingTest, DelayedAndRepeatingCallsFireOnGameTime) {
  MarkStart();
  A().Invoke("Ping", 0.1);
  // Twenty frames cover 0.4 s, long enough to show that a single call doesn't repeat.
  EXPECT_THAT(TimesOf("a.Ping", 20), NearTimes(std::vector<double>{0.1}));

  MarkStart();
  // First after 0.1 s, then every 0.2 s: the 0.6 s window holds three calls, and the next would
  // come at 0.7 s.
  A().InvokeRepeating("Ping", 0.1, 0.2);
  EXPECT_TRUE(A().IsInvoking("Ping"));
  EXPECT_THAT(TimesOf("a.Ping", 30), NearTimes(std::vector<double>{0.1, 0.3, 0.5}));
  A().CancelInvoke("Ping");
  EXPECT_FALSE(A().IsInvoking("Ping"));
  EXPECT_THAT(TimesOf("a.Ping", 30), IsEmpty());
}

// Ten frames give about 0.085 s of scaled time, enough for four steps. Scaling changes how often
// steps come, not their 0.02 s length.
TEST_F(TimingTest, StepsSeeTheStepTimeAndUpdatesTheScaledFrameTime) {
  GetEngine().GetClock().SetTimeScale(0.5f);
  RunFrames(10, 1.0 / 59);
  EXPECT_FLOAT_EQ(A().lastFixedUpdateDelta, 0.02f);
  EXPECT_FLOAT_EQ(A().lastUpdateDelta, 0.5f / 59);
}

TEST_F(TimingTest, TimeScaleZeroFreezesCallsRoutinesAndPhysicsSteps) {
  A().Invoke("Ping", 0.1);
  A().StartRoutine("Blink");
  GameClock& clock = GetEngine().GetClock();
  const auto stepsBefore = clock.PhysicsStepCount();
  clock.SetTimeScale(0);
  RunFrames(100);
  const std::vector<std::string> journal = TakeJournal();
  // Shows that the frames really ran, which gives the missing entries below their meaning.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Update"), 100) << "frame updates still run";
  for (const char* frozen : {"a.Ping", "a.Blink.end", "a.FixedUpdate"})
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains(frozen)));
  EXPECT_EQ(clock.PhysicsStepCount(), stepsBefore);
}

TEST_F(TimingTest, CallsSurviveDeactivationAndDieWithTheirObject) {
  A().Invoke("Ping", 0.1);
  Find("A").SetActive(false);
  RunFrames(10);
  // The exact list also proves that no updates ran while the object was inactive.
  EXPECT_THAT(TakeJournal(), ElementsAre("a.OnDisable", "a.Ping"));

  Find("A").SetActive(true);
  A().InvokeRepeating("Ping", 0.1, 0.1);
  // Destruction comes at the end of the frame, well before the first call is due at 0.1 s.
  GetWorld().Destroy(Find("A"));
  RunFrames(20);
  const std::vector<std::string> journal = TakeJournal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Ping"), 0);
  // The queue itself must be empty: a dead object's call is removed, not merely skipped.
  EXPECT_EQ(GetEngine().GetDelayedCalls().PendingCount(), 0);
}

TEST_F(TimingTest, RoutinesWaitStopByNameAndStopWithTheirObject) {
  MarkStart();
  // Three waits of 0.1 s, hence done at 0.3 s.
  A().StartRoutine("Countdown", A().Countdown(3, 0.1));
  EXPECT_TRUE(A().IsRoutineRunning("Countdown"));
  EXPECT_THAT(TimesOf("a.Countdown.done", 20), NearTimes(std::vector<double>{0.3}));
  EXPECT_FALSE(A().IsRoutineRunning("Countdown"));

  A().StartRoutine("Blink");
  A().StopRoutine("Blink");
  RunFrames(40);
  EXPECT_THAT(TakeJournal(), ::testing::Not(::testing::Contains("a.Blink.end")));

  A().StartRoutine("Blink");
  // Off and on again with no frame between: reactivating doesn't resume a stopped routine.
  Find("A").SetActive(false);
  Find("A").SetActive(true);
  RunFrames(40);
  EXPECT_THAT(TakeJournal(), ::testing::Not(::testing::Contains("a.Blink.end")))
      << "deactivating the object stops its routines";
  EXPECT_EQ(GetEngine().GetRoutines().RunningCount(), 0);
}

TEST_F(TimingTest, UnknownNamesAreLoggedNotFatal) {
  A().Invoke("Pong", 1);
  A().InvokeRepeating("Pong", 1, 1);
  A().StartRoutine("Flash");
  Find("A").SetActive(false);
  // Blink is a known routine, so this error can only come from the object being inactive.
  A().StartRoutine("Blink");
  // Must be fatal, because the lines below index into errors.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_THAT(errors[0], HasSubstr("Recorder has no operation \"Pong\""));
  EXPECT_THAT(errors[2], HasSubstr("Recorder has no routine \"Flash\""));
  EXPECT_THAT(errors[3], HasSubstr("inactive"));
}

struct StepCase {
  double frameSeconds;
  float timeScale;
  int frames;
  std::uint64_t expectedSteps;
};

// Built on EngineFixture rather than TimingTest, whose SetUp runs a frame and would add to the
// step count.
class PhysicsStepTest : public EngineFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsStepTest, StepsFollowAccumulatedScaledTime) {
  const StepCase c = GetParam();
  ASSERT_TRUE(LoadScene(kOneRecorder));
  GetEngine().GetClock().SetTimeScale(c.timeScale);
  RunFrames(c.frames, c.frameSeconds);
  EXPECT_EQ(GetEngine().GetClock().PhysicsStepCount(), c.expectedSteps)
      << c.frames << " frames of " << c.frameSeconds << " s at scale " << c.timeScale;
  // The clock's count and the component's callbacks must agree.
  EXPECT_EQ(Find("A").GetComponent<Recorder>()->fixedUpdates, static_cast<int>(c.expectedSteps));
}

// Time left over from a frame carries into the next. In the hitch case 1/3 s gives 16 steps with
// about 0.013 s left, so the second frame gives 17, 33 in all. Likewise 0.05 s frames alternate
// between two and three steps.
INSTANTIATE_TEST_SUITE_P(Frames, PhysicsStepTest,
                         ::testing::Values(StepCase{0.02, 1, 50, 50},      // one step a frame
                                           StepCase{1.0 / 60, 1, 60, 50},  // some frames have none
                                           StepCase{1.0 / 59, 1, 59, 50},  // the game's 59 frames a second
                                           StepCase{0.05, 1, 10, 25},      // several steps a frame
                                           StepCase{0.02, 0.5f, 100, 50},  // slow motion
                                           StepCase{0.02, 0, 100, 0},      // stopped
                                           StepCase{5.0, 1, 2, 33}));      // a hitch catches up 1/3 s at most

}  // namespace
}  // namespace ravelmoor::testing
