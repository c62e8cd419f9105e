/*
 * Checks how the chase camera picks its place relative to the player, how fast it closes on that
 * place, and what it does with no target. Each test loads a small JSON scene and then either calls
 * Follow with a chosen step or runs engine frames and lets the physics step drive the camera. The
 * vehicle or on-foot state comes from the shared GameManager instance. Warnings collected by the
 * fixture show when the camera found no target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameTypes.h"
#include "cameras/ThirdPersonCamera.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// The player stands at (10, 0, 20) turned 90 degrees: its forward is world +x, its right
// world -z.
constexpr std::string_view kChaseScene = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Spawner", "components": [{"type": "PlayerSpawner", "player": "Player"}]},
  {"name": "Player", "position": [10, 0, 20], "rotation": [0, 90, 0]},
  {"name": "Camera", "position": [0, 10, 0], "components": [{"type": "Camera"}, {"type": "ThirdPersonCamera"}]}]})";

// Compared with whole log entries, so any change to the logged wording makes the counts below
// zero.
constexpr std::string_view kNoTarget = "CarCameraFollow: No target assigned!";

class ThirdPersonCameraTest : public EngineFixture {
 protected:
  // The types must be registered before LoadScene can create the components that the scene names.
  ThirdPersonCameraTest() { RegisterGameTypes(GetEngine()); }

  // The frame run here already moves the camera a little toward the player, so tests that need a
  // known starting point set the position themselves.
  void Start() {
    // The empty check guards errors.back(), which is undefined on an empty vector.
    ASSERT_TRUE(LoadScene(kChaseScene)) << (errors.empty() ? "" : errors.back());
    RunFrames(1);
  }
  ThirdPersonCamera& Chase() { return *Find("Camera").GetComponent<ThirdPersonCamera>(); }
  Transform& CameraAt() { return Find("Camera").GetTransform(); }
  int NoTargetWarnings() const { return static_cast<int>(std::count(warnings.begin(), warnings.end(), kNoTarget)); }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

// Both offsets are set in every case, so a camera that picked the wrong one for the state would
// land elsewhere.
TEST_F(ThirdPersonCameraTest, SitsAtTheOffsetForTheDriversStateInTheTargetsOwnAxes) {
  struct Case {
    bool inCar;
    Vector3 offset;
    Vector3 characterOffset;
    Vector3 expected;  // the camera's world position
  };
  const Case cases[] = {
      // 3 behind a vehicle is 3 toward world -x; 4.5 behind the walker likewise.
      {true, {0, 5, -3}, {0, 3.9f, -4.5f}, {7, 5, 20}},
      {false, {0, 5, -3}, {0, 3.9f, -4.5f}, {5.5f, 3.9f, 20}},
      // 2 to the target's right is 2 toward world -z.
      {true, {2, 5, -3}, {0, 3.9f, -4.5f}, {7, 5, 18}},
      {false, {0, 5, -3}, {-1, 2, 1}, {11, 2, 21}},
  };
  for (const Case& c : cases) {
    // Loads the scene afresh for each case; the settings below belong to its objects and so must
    // follow this call.
    Start();
    GameManager::instance->inCar = c.inCar;
    Chase().offset = c.offset;
    Chase().characterOffset = c.characterOffset;
    Chase().Follow(0.5f);  // smoothSpeed 3 over half a second: the whole way
    const std::string label = c.inCar ? "in a vehicle" : "on foot";
    ExpectNear(CameraAt().Position(), c.expected, 1e-4f, label);
    // Measured from the camera's new position: an aim computed before the move would point along a
    // different line.
    const Vector3 toTarget = (Find("Player").GetTransform().Position() - CameraAt().Position()).Normalized();
    EXPECT_LT(Vector3::Angle(CameraAt().Forward(), toTarget), 0.05f)
        << label << ": looks at the target from where it has just moved";
  }
}

TEST_F(ThirdPersonCameraTest, EachStepClosesSmoothSpeedTimesTheStep) {
  Start();
  GameManager::instance->inCar = true;
  // Follows from an offset of (0, 5, -3) behind the player. Nothing here sets that offset, so this
  // relies on the component's default.
  const Vector3 desired(7, 5, 20);
  struct Case {
    float smoothSpeed;
    float step;
    float closedShare;
  };
  const Case cases[] = {{3, 0.02f, 0.06f}, {10, 0.02f, 0.2f}, {3, 0.2f, 0.6f}, {3, 1.0f / 3, 1}, {3, 2, 1}};
  for (const Case& c : cases) {
    CameraAt().SetPosition({0, 10, 0});
    Chase().smoothSpeed = c.smoothSpeed;
    const Vector3 before = CameraAt().Position();
    Chase().Follow(c.step);
    // One minus the part of the distance still left. From (0, 10, 0) the goal is about 21.77 away;
    // after a 6% step about 20.47 remains.
    const float share = 1 - Vector3::Distance(CameraAt().Position(), desired) / Vector3::Distance(before, desired);
    EXPECT_NEAR(share, c.closedShare, 1e-4) << "smoothSpeed " << c.smoothSpeed << ", step " << c.step;
  }
  // The last case left the camera at its goal, so it must go back before the engine's own step can
  // be measured.
  CameraAt().SetPosition({0, 10, 0});
  Chase().smoothSpeed = 3;
  RunFrames(1);
  EXPECT_NEAR(CameraAt().Position().x, 7 * 0.06f, 1e-4) << "the engine's physics step is 0.02 s";
}

TEST_F(ThirdPersonCameraTest, WithItsTargetGoneItWarnsEveryStepAndStaysWhereItIs) {
  Start();
  EXPECT_EQ(NoTargetWarnings(), 0);
  GetWorld().Destroy(Find("Player"));
  RunFrames(1);  // the player goes at the end of this frame
  const Vector3 position = CameraAt().Position();
  const Quaternion rotation = CameraAt().Rotation();
  // The baseline is taken after the frame that removes the player, so warnings from that frame
  // don't count.
  const int warningsBefore = NoTargetWarnings();
  const auto stepsBefore = GetEngine().GetClock().PhysicsStepCount();
  RunFrames(10);
  // The first check ties warnings to physics steps, one for one; the second fixes the number of
  // steps at one for each default frame.
  EXPECT_EQ(NoTargetWarnings() - warningsBefore,
            static_cast<int>(GetEngine().GetClock().PhysicsStepCount() - stepsBefore));
  EXPECT_EQ(NoTargetWarnings() - warningsBefore, 10);
  EXPECT_EQ(CameraAt().Position(), position);
  EXPECT_EQ(CameraAt().Rotation(), rotation);
}

// With neither spawner nor player in the scene, three frames give exactly three warnings, so
// start-up adds none of its own.
TEST_F(ThirdPersonCameraTest, WithNoPlayerAtStartUpItWarnsFromTheFirstStep) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "Camera", "position": [0, 10, 0], "components": [{"type": "ThirdPersonCamera"}]}]})"));
  RunFrames(3);
  EXPECT_EQ(NoTargetWarnings(), 3);
  EXPECT_EQ(CameraAt().Position(), Vector3(0, 10, 0));
}

}  // namespace
}  // namespace ravelmoor::testing
