#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "crashes/BurnedModel.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/CrashFixture.h"

namespace ravelmoor::testing {
namespace {

class BurnedModelTest : public CrashFixture {
 protected:
  // Places the first free police-car wreck 1 above the ground, turned `yaw`, and activates it, as a
  // crash does.
  GameObject& ActivateWreck(float yaw = 0) {
    GameObject* wreck = Pools().GetBurnedPolice();
    EXPECT_NE(wreck, nullptr);
    wreck->GetTransform().SetPositionAndRotation({0, 1, 0}, Quaternion::Euler({0, yaw, 0}));
    wreck->SetActive(true);
    return *wreck;
  }
  static bool Shown(const GameObject& wreck, const char* child) {
    return wreck.FindChild(child)->GetComponent<MeshRenderer>()->IsEnabled();
  }

  struct Hop {
    float peak = 0;      // highest point reached, above the start
    float landedAt = 0;  // height at the end
    Vector3 drift;       // from the start to the end, along the ground
  };
  // Follows the wreck for `seconds` from its activation.
  Hop FollowHop(GameObject& wreck, double seconds) {
    const Vector3 start = wreck.GetTransform().Position();
    Hop hop;
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02); ++frame) {
      RunFrames(1);
      hop.peak = std::max(hop.peak, wreck.GetTransform().Position().y - start.y);
    }
    const Vector3 end = wreck.GetTransform().Position();
    hop.landedAt = end.y;
    hop.drift = {end.x - start.x, 0, end.z - start.z};
    return hop;
  }
};

TEST_F(BurnedModelTest, LiesThreeSecondsBlinksAndSwitchesOffAtFour) {
  LoadCrashScene({});
  GameObject& wreck = ActivateWreck();
  const double shownAt = GetEngine().GetClock().Time();
  const struct {
    double time;  // after the wreck appeared
    bool shellShown;
    bool active;
  } timetable[] = {
      {0.5, true, true},   {3.05, true, true},  {3.15, false, true}, {3.25, true, true},  {3.35, false, true},
      {3.45, true, true},  {3.55, false, true}, {3.65, true, true},  {3.75, false, true}, {3.85, true, true},
      {3.95, false, true}, {4.05, true, false}, {6.0, true, false},
  };
  for (const auto& row : timetable) {
    while (GetEngine().GetClock().Time() - shownAt < row.time) RunFrames(1, 0.01);
    SCOPED_TRACE(row.time);
    EXPECT_EQ(Shown(wreck, "Shell"), row.shellShown);
    EXPECT_TRUE(Shown(wreck, "Wheels")) << "only the first renderer blinks";
    EXPECT_EQ(wreck.IsActiveSelf(), row.active);
  }
  // Back in its pool: the next crash gets this copy.
  EXPECT_EQ(Pools().GetBurnedPolice(), &wreck);
}

TEST_F(BurnedModelTest, HopsUpAndAheadThenLands) {
  LoadCrashScene({});
  // Facing +x: the throw follows the wreck's own forward.
  GameObject& wreck = ActivateWreck(90);
  const Hop hop = FollowHop(wreck, 2.5);
  // 2000 N for one step on 10 kg leaves the ground at 4 units a second: about 0.8 high.
  EXPECT_GT(hop.peak, 0.6f);
  EXPECT_LT(hop.peak, 1.0f);
  EXPECT_NEAR(hop.landedAt, 0, 0.05f) << "the wreck should lie on the ground";
  EXPECT_GT(hop.drift.x, 0.3f);
  EXPECT_NEAR(hop.drift.z, 0, 0.1f);
}

// Every copy had one silent activation while its pool filled; that must not add to its first throw.
TEST_F(BurnedModelTest, EveryUseThrowsTheWreckEquallyHigh) {
  LoadCrashScene({.pools = R"({ "objectName": "BurnedPolice", "poolAmount": 1, "objectTemplate": "CrashWreckCar" })"});
  GameObject& wreck = ActivateWreck();
  const float firstPeak = FollowHop(wreck, 1.5).peak;
  wreck.SetActive(false);
  GameObject& again = ActivateWreck();
  ASSERT_EQ(&again, &wreck);
  const float secondPeak = FollowHop(again, 1.5).peak;
  EXPECT_NEAR(firstPeak, secondPeak, 0.02f * secondPeak);
}

TEST_F(BurnedModelTest, AWreckSwitchedOffMidBlinkComesBackWholeOnAFreshTimetable) {
  LoadCrashScene({});
  GameObject& wreck = ActivateWreck();
  RunSeconds(3.15);
  ASSERT_FALSE(Shown(wreck, "Shell"));
  wreck.SetActive(false);
  EXPECT_TRUE(Shown(wreck, "Shell"));
  wreck.SetActive(true);
  // The old routine would have switched it off 0.85 s from now.
  RunSeconds(2.5);
  EXPECT_TRUE(wreck.IsActiveSelf());
  EXPECT_TRUE(Shown(wreck, "Shell"));
  RunSeconds(1.6);
  EXPECT_FALSE(wreck.IsActiveSelf());
}

TEST_F(BurnedModelTest, AWreckWithoutRenderersNeverLeaves) {
  LoadCrashScene({.pools = R"({ "objectName": "BurnedPolice", "poolAmount": 1, "objectTemplate": "CrashWreckBare" })"});
  GameObject& wreck = ActivateWreck();
  RunSeconds(8);
  EXPECT_TRUE(wreck.IsActiveSelf());
  EXPECT_EQ(Pools().GetBurnedPolice(), nullptr) << "its copy never returns to the pool";
}

}  // namespace
}  // namespace ravelmoor::testing
