/*
 * Runs an audio listener in an on-foot scene and compares its position with the driver's and,
 * after boarding, with the parked vehicle's. The selected entry is set before the scene loads,
 * because the listener takes its target at start-up. With no entry selected there is nothing to
 * follow, and it keeps its authored place.
 */
#include <gtest/gtest.h>

#include "audio/ListenerScript.h"
#include "platform/core/Transform.h"
#include "tests/support/OnFootFixture.h"

namespace ravelmoor::testing {
namespace {

constexpr int kDriverEntry = 2;

class ListenerScriptTest : public OnFootFixture {};

// The listener is heard from the driver while he walks and from the vehicle once he boards,
// because he rides at its origin; it never takes his turns.
TEST_F(ListenerScriptTest, FollowsThePlayerReadAtStartUpIntoTheBoardedVehicle) {
  SelectOnly(kDriverEntry);
  LoadFootScene(ParkedVehicleJson("Parked", 6) + R"(,
    { "name": "Listener", "rotation": [0, 30, 0], "components": [ { "type": "AudioListener" }, { "type": "ListenerScript" } ] })");
  GameObject& driver = *Player();
  const Transform& listener = Find("Listener").GetTransform();
  Steer(1);
  for (int step = 0; step < 10; ++step) {
    StepOnce();
    ASSERT_LT((listener.Position() - driver.GetTransform().Position()).Length(), 1e-5f) << "step " << step;
  }
  EXPECT_GT(Quaternion::Angle(listener.Rotation(), driver.GetTransform().Rotation()), 1.0f)
      << "only the position is copied";

  Steer(0);
  // The loop ends when boarding deactivates the driver or after 80 steps; the assertion below
  // tells the two apart.
  for (int step = 0; step < 80 && driver.IsActiveSelf(); ++step) StepOnce();
  ASSERT_FALSE(driver.IsActiveSelf()) << "the driver never boarded";
  // The target is still the deactivated driver, so the vehicle's position reaches the listener
  // through him.
  EXPECT_EQ(Find("Listener").GetComponent<ListenerScript>()->target.Get(), &driver);
  RunFrames(3);
  EXPECT_LT((listener.Position() - Find("Parked").GetTransform().Position()).Length(), 1e-5f);
}

TEST_F(ListenerScriptTest, StaysPutWithoutAPlayer) {
  SelectOnly(-1);
  LoadFootScene(R"(, { "name": "Listener", "position": [4, 5, 6], "components": [ { "type": "ListenerScript" } ] })");
  RunFrames(5);
  EXPECT_EQ(Find("Listener").GetTransform().Position(), Vector3(4, 5, 6));
}

}  // namespace
}  // namespace ravelmoor::testing
