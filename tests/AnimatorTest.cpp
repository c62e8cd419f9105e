/*
 * Runs one animated object through the engine and checks which state its Animator is in, how far
 * through that state it is, and what this does to the object's scale. Each test starts from a
 * scene with one frame already run, calls Play or SetFloat, lets time pass with RunFrames at 0.02
 * s a frame, and reads the Animator and the Transform back. Several checks are made with no frame
 * in between, because the call itself must have taken effect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/time/GameClock.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// The cash label's animator: idle by default, "Pop" pulses it by 0.5 over 0.4 s and returns to
// idle; "Walk" loops at a rate set by the "Speed" parameter.
constexpr std::string_view kCashLabel = R"({ "objects": [
  { "name": "Cash", "scale": [2, 2, 2], "components": [ { "type": "Animator", "defaultState": "Idle",
      "parameters": [ { "name": "Speed", "value": 1 } ],
      "states": [ { "name": "Idle", "loop": true, "duration": 1 },
                  { "name": "Pop", "duration": 0.4, "effect": "Pulse", "strength": 0.5 },
                  { "name": "Walk", "loop": true, "duration": 0.5, "speedParameter": "Speed" } ] } ] } ] })";

class AnimatorTest : public EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadScene(kCashLabel));
    RunFrames(1);
  }
  Animator& Anim() { return *Find("Cash").GetComponent<Animator>(); }
  float ScaleX() { return Find("Cash").GetTransform().LocalScale().x; }
};

TEST_F(AnimatorTest, StartsInItsDefaultState) {
  EXPECT_EQ(Anim().CurrentState(), "Idle");
  // The one frame run in SetUp is 0.02 s of Idle's 1 s.
  EXPECT_NEAR(Anim().NormalizedTime(), 0.02f, 1e-5);
}

TEST_F(AnimatorTest, PopPulsesTheScaleOverItsDurationAndReturnsToIdle) {
  Anim().Play("Pop");
  EXPECT_EQ(Anim().CurrentState(), "Pop");
  struct Sample {
    int frames;  // of 0.02 s since Play
    float normalizedTime, scale;
  };
  // 2 * (1 + 0.5 sin(pi t))
  const Sample samples[] = {
      {5, 0.25f, 2 * (1 + 0.5f * std::sin(0.25f * std::numbers::pi_v<float>))},
      {10, 0.5f, 3},
      {15, 0.75f, 2 * (1 + 0.5f * std::sin(0.75f * std::numbers::pi_v<float>))},
  };
  // Samples count frames from Play, so each pass runs only the difference: 5, 5 and 5, which
  // leaves 5 for the run after the loop.
  int frames = 0;
  for (const Sample& sample : samples) {
    RunFrames(sample.frames - frames);
    frames = sample.frames;
    EXPECT_EQ(Anim().CurrentState(), "Pop") << "after " << frames << " frames";
    EXPECT_NEAR(Anim().NormalizedTime(), sample.normalizedTime, 1e-4) << "after " << frames << " frames";
    EXPECT_NEAR(ScaleX(), sample.scale, 1e-4) << "after " << frames << " frames";
  }
  // Frame 20 is 0.4 s, exactly Pop's duration, so the switch to Idle must come in the frame that
  // reaches the end, not in the one after.
  RunFrames(20 - frames);
  EXPECT_EQ(Anim().CurrentState(), "Idle");
  EXPECT_FLOAT_EQ(ScaleX(), 2) << "the resting scale comes back exactly";
}

TEST_F(AnimatorTest, PlayingPopAgainRestartsItFromTheRestingScale) {
  Anim().Play("Pop");
  RunFrames(10);
  Anim().Play("Pop");
  // No frame has run since the second Play, so Play itself must undo the pulse. If it took the
  // pulsed 3 as the resting scale, the next peak would be 3 * 1.5 = 4.5.
  EXPECT_FLOAT_EQ(ScaleX(), 2) << "restarting leaves the pulse's peak behind";
  EXPECT_FLOAT_EQ(Anim().NormalizedTime(), 0);
  RunFrames(10);
  EXPECT_NEAR(ScaleX(), 3, 1e-4) << "the peak is measured from the resting scale, not the pulsed one";
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZero) {
  Anim().Play("Pop");
  RunFrames(5);
  GetEngine().GetClock().SetTimeScale(0);
  // At normal speed these 20 frames would finish Pop; frozen, it stays at 5 * 0.02 / 0.4 = 0.25.
  RunFrames(20);
  EXPECT_EQ(Anim().CurrentState(), "Pop");
  EXPECT_NEAR(Anim().NormalizedTime(), 0.25f, 1e-4);
}

TEST_F(AnimatorTest, FloatParametersAreSetReadAndDriveTheirStates) {
  Anim().SetFloat("Speed", 2);
  EXPECT_FLOAT_EQ(Anim().GetFloat("Speed"), 2);
  Anim().Play("Walk");
  RunFrames(25);  // 0.5 s at twice the rate: two passes of the loop
  EXPECT_EQ(Anim().CurrentState(), "Walk");
  // Normalized time counts passes and does not wrap: 25 * 0.02 * 2 / 0.5 = 2.
  EXPECT_NEAR(Anim().NormalizedTime(), 2, 1e-4);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
  for (int i = 0; i < 3; ++i) {
    Anim().SetFloat("Sped", 5);
    Anim().Play("Popp");
  }
  // An unknown parameter reads as 0, and the 5 set above is not kept under its name.
  EXPECT_FLOAT_EQ(Anim().GetFloat("Sped"), 0);
  EXPECT_EQ(Anim().CurrentState(), "Idle");
  // Six calls with two wrong names give two warnings, one per name.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], ::testing::HasSubstr("\"Sped\""));
  EXPECT_THAT(warnings[1], ::testing::HasSubstr("\"Popp\""));
}

TEST_F(AnimatorTest, DeactivatingMidPulseRestoresTheScale) {
  Anim().Play("Pop");
  RunFrames(10);
  Find("Cash").SetActive(false);
  EXPECT_FLOAT_EQ(ScaleX(), 2);
}

}  // namespace
}  // namespace ravelmoor::testing
