/*
 * Starts tweens on one label's vertical anchor position, runs frames of 0.02 s and compares the
 * position with the value the easing curve gives for the game time passed. The fixture loads a
 * canvas whose label stands at y = -75, and its helpers look the label up anew on each call.
 * Starting a tween moves nothing by itself, so a frame has to run before a change can be read. The
 * easing function is also checked on its own, without an engine.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenRunner.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

constexpr std::string_view kLabel = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Bonus", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -75, 0] },
                                       { "type": "Text", "text": "+750" } ] } ] } ] })";

class TweenTest : public EngineFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadScene(kLabel)); }
  RectTransform& Label() { return *Find("Canvas/Bonus").GetComponent<RectTransform>(); }
  TweenRunner& Tweens() { return GetEngine().GetUi().Tweens(); }
  float Y() { return Label().anchoredPosition.y; }
};

TEST_F(TweenTest, MovesTheVerticalPositionWithEaseOutWithoutSnapping) {
  // Made between frames, it counts from the last frame's game time.
  Tweens().MoveAnchorY(Label(), 500, 1);
  EXPECT_FLOAT_EQ(Y(), -75);
  struct Sample {
    int frames;  // of 0.02 s, since the start
    float expected;
  };
  // -75 + 575 * (1 - (1 - t)^2)
  const Sample samples[] = {{1, -75 + 575 * 0.0396f}, {10, -75 + 575 * 0.36f},   {25, -75 + 575 * 0.75f},
                            {40, -75 + 575 * 0.96f},  {49, -75 + 575 * 0.9996f}, {50, 500}};
  int frames = 0;
  // Counts are since the start, so each pass runs only the difference: 1, 9, 15, 15, 9 and 1
  // frames. The samples have to stay in rising order.
  for (const Sample& sample : samples) {
    RunFrames(sample.frames - frames);
    frames = sample.frames;
    EXPECT_NEAR(Y(), sample.expected, 1e-3) << "after " << frames << " frames";
  }
  EXPECT_FALSE(Tweens().IsTweening(Label()));
  RunFrames(5);
  EXPECT_FLOAT_EQ(Y(), 500) << "it stays at the end";
}

TEST_F(TweenTest, StandsStillAtTimeScaleZeroAndRunsOnScaledTime) {
  Tweens().MoveAnchorY(Label(), 500, 1, Ease::Linear);
  RunFrames(10);  // 0.2 s
  const float paused = Y();
  EXPECT_NEAR(paused, -75 + 575 * 0.2f, 1e-3);
  GetEngine().GetClock().SetTimeScale(0);
  RunFrames(30);
  EXPECT_FLOAT_EQ(Y(), paused);
  GetEngine().GetClock().SetTimeScale(0.5f);
  RunFrames(10);  // 0.1 s of game time
  // 0.2 s before the pause and 0.1 s after it give t = 0.3: -75 + 172.5 = 97.5.
  EXPECT_NEAR(Y(), -75 + 575 * 0.3f, 1e-3);
}

TEST_F(TweenTest, ANewTweenReplacesTheOldOneFromWhereTheLabelIs) {
  Tweens().MoveAnchorY(Label(), 500, 1, Ease::Linear);
  RunFrames(25);  // half-way: 212.5
  Tweens().MoveAnchorY(Label(), 0, 0.5f, Ease::Linear);
  EXPECT_EQ(Tweens().ActiveCount(), 1);
  // One frame is 0.02 / 0.5 = 0.04 of the way, so 212.5 drops to 204.
  RunFrames(1);
  EXPECT_NEAR(Y(), 212.5f * (1 - 0.04f), 1e-3) << "from 212.5, 0.02 s of 0.5 s toward 0";
  RunFrames(24);
  EXPECT_NEAR(Y(), 0, 1e-3) << "only the second tween moves it: down to 0, never on to 500";
}

TEST(TweenEasingTest, QuarterPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // InOutQuad joins two halves: 2 * 0.25^2 = 0.125 and 1 - 2 * 0.25^2 = 0.875. Times outside 0..1
  // are held to the ends, so -1 gives 0 and 2 gives 1.
  const Case cases[] = {{Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},
                        {Ease::OutQuad, 0.5f, 0.75f},     {Ease::OutQuad, 0.25f, 0.4375f},
                        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
                        {Ease::OutQuad, -1, 0},           {Ease::OutQuad, 2, 1}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Evaluate(c.ease, c.t), c.expected) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST_F(TweenTest, ATweenOfADestroyedLabelIsDropped) {
  Tweens().MoveAnchorY(Label(), 500, 1);
  // The tween was started on a transform that goes away here, so it has to be gone after the
  // frames below.
  GetWorld().Destroy(Find("Canvas/Bonus"));
  RunFrames(2);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, AZeroLengthTweenLandsInTheNextFrame) {
  Tweens().MoveAnchorY(Label(), 42.5f, 0);
  EXPECT_FLOAT_EQ(Y(), -75);
  RunFrames(1);
  EXPECT_FLOAT_EQ(Y(), 42.5f);
}

}  // namespace
}  // namespace ravelmoor::testing
