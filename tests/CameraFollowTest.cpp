/*
 * Checks a camera that keeps a fixed world offset from the player, turns toward him and zooms in
 * once the run is lost. The tests load a scene, run one frame so that the camera takes its offset,
 * move the player, and then call the follow step by hand with a chosen step time, so the expected
 * share of the way can be worked out exactly. Position, turn and zoom are measured apart from one
 * another. The game state is shared and outlives a scene, so each start clears its death flag
 * before running a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/GameTypes.h"
#include "cameras/CameraFollow.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/time/GameClock.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// A game state, a spawner whose player is a plain object at (5, 0, 3), and the isometric camera
// at the usual offset, looking down at 40 degrees from the south-west.
std::string IsometricScene(const std::string& followFields) {
  // The extra fields are spliced in right after the component's type, so they must start with a
  // comma or be empty.
  return R"({"objects": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "Spawner", "components": [{"type": "PlayerSpawner", "player": "Player"}]},
    {"name": "Player", "position": [5, 0, 3]},
    {"name": "Camera", "position": [-14, 16, -14], "rotation": [40, 45, 0], "components": [
      {"type": "Camera", "orthographic": true},
      {"type": "CameraFollow")" +
         followFields + R"(}]}]})";
}

class CameraFollowTest : public EngineFixture {
 protected:
  CameraFollowTest() { RegisterGameTypes(GetEngine()); }

  // Loads the scene and runs its first frame, whose one physics step leaves the camera where it
  // was (the player has not moved) but turns it a little toward the player.
  void Start(const std::string& followFields = "") {
    ASSERT_TRUE(LoadScene(IsometricScene(followFields))) << (errors.empty() ? "" : errors.back());
    GameManager::instance->dead = false;  // the game state outlives the scenes of a table
    // The step count proves that the frame ran exactly one physics step. With none, the camera
    // might not be set up; with more, it would have turned further than the tests expect.
    const auto stepsBefore = GetEngine().GetClock().PhysicsStepCount();
    RunFrames(1);
    ASSERT_EQ(GetEngine().GetClock().PhysicsStepCount(), stepsBefore + 1);
  }
  // Looked up by name on each call, because the tables reload the scene for each row and a
  // reference kept from an earlier row would point at an object of the old scene.
  CameraFollow& Follow() { return *Find("Camera").GetComponent<CameraFollow>(); }
  Transform& CameraAt() { return Find("Camera").GetTransform(); }
  Transform& PlayerAt() { return Find("Player").GetTransform(); }
  float Size() { return Find("Camera").GetComponent<Camera>()->orthographicSize; }
};

constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

TEST_F(CameraFollowTest, StartUpTakesTheWorldOffsetFromThePlayerAndTheRunSize) {
  Start(R"(, "defCamSize": 12, "deathCamSize": 7)");
  // Camera (-14, 16, -14) less player (5, 0, 3) gives (-19, 16, -17).
  const Vector3 offset = Follow().AbsoluteInitCameraPosition();
  EXPECT_NEAR(offset.x, -19, 1e-5);
  EXPECT_NEAR(offset.y, 16, 1e-5);
  EXPECT_NEAR(offset.z, -17, 1e-5);
  EXPECT_EQ(Size(), 12) << "defCamSize replaces the camera's own size of 5";
  EXPECT_EQ(Follow().defCamSize, 12);
  EXPECT_EQ(Follow().carTransform.Get(), &Find("Player"));
}

TEST_F(CameraFollowTest, EachStepClosesFollowSpeedTimesTheStepOfTheDistanceCappedAtAll) {
  struct Case {
    float followSpeed;
    float step;
    // The smaller of followSpeed times step and 1: 2 at 0.25 s closes 0.5, while 2 at 0.8 s would
    // be 1.6 and is held to 1, so the camera never overshoots. A step of 0 closes nothing.
    float closedShare;
  };
  const Case cases[] = {
      {2, 0.02f, 0.04f}, {1, 0.02f, 0.02f}, {10, 0.02f, 0.2f}, {2, 0.25f, 0.5f},
      {2, 0.5f, 1},      {2, 0.8f, 1},      {10, 1, 1},        {2, 0, 0},
  };
  for (const Case& c : cases) {
    Start(R"(, "followSpeed": )" + std::to_string(c.followSpeed));
    PlayerAt().SetPosition({15, 0, -7});  // the desired point moves 10 right and 10 back
    const Vector3 desired = Vector3(15, 0, -7) + Follow().AbsoluteInitCameraPosition();
    const Vector3 before = CameraAt().Position();
    Follow().Follow(c.step);
    const Vector3 after = CameraAt().Position();
    // The camera starts on its old desired point, so it is 14.14 units from the new one. A share
    // of 0.04 leaves 13.58.
    const float share = 1 - Vector3::Distance(after, desired) / Vector3::Distance(before, desired);
    EXPECT_NEAR(share, c.closedShare, 1e-4) << "followSpeed " << c.followSpeed << ", step " << c.step;
    // The two parts add up to the whole distance only if the camera stopped on the straight line
    // between its old place and the desired point.
    EXPECT_NEAR(Vector3::Distance(before, after) + Vector3::Distance(after, desired),
                Vector3::Distance(before, desired), 1e-3)
        << "moves straight toward the desired point";
  }
}

TEST_F(CameraFollowTest, ThePhysicsStepUsesTheEngineStepTime) {
  Start();
  PlayerAt().SetPosition({15, 0, 3});
  const Vector3 desired = Vector3(15, 0, 3) + Follow().AbsoluteInitCameraPosition();
  const Vector3 before = CameraAt().Position();
  // No direct call here: the engine's own physics step must drive the camera, moving it 0.4 of the
  // 10 units in x.
  RunFrames(1);
  EXPECT_NEAR(CameraAt().Position().x - before.x, (desired.x - before.x) * 0.04f, 1e-4)
      << "followSpeed 2 with a physics step of 0.02 s closes 4 %";
}

// A normalised linear blend of two rotations half an angle phi apart turns by 2 atan(t sin phi /
// (1 - t + t cos phi)), not by t times the angle.
float BlendedTurn(float angleDegrees, float t) {
  // Quaternions work with half the angle, hence the division here and the doubling below. For a
  // gap of 90 degrees and t 0.1 the turn is 8.33 degrees rather than 9; at t 0.5 and 1 it is
  // exactly half and the whole.
  const float phi = angleDegrees / 2 / kRadiansToDegrees;
  return 2 * std::atan2(t * std::sin(phi), 1 - t + t * std::cos(phi)) * kRadiansToDegrees;
}

TEST_F(CameraFollowTest, TheTurnTowardThePlayerBlendsLookSpeedTimesTheStepCappedAtAll) {
  struct Case {
    float lookSpeed;
    float step;
  };
  // The products are 0.1, 0.02, 0.5, 0.5, 1, 2.5 and 3, so the last two rows test the cap and the
  // fifth lands right on it.
  const Case cases[] = {{5, 0.02f}, {1, 0.02f}, {10, 0.05f}, {5, 0.1f}, {5, 0.2f}, {5, 0.5f}, {1, 3}};
  for (const Case& c : cases) {
    Start(R"(, "lookSpeed": )" + std::to_string(c.lookSpeed));
    PlayerAt().SetPosition({5, 0, 25});  // far to the camera's left
    const Vector3 from = CameraAt().Position();
    const Quaternion before = CameraAt().Rotation();
    // The look rotation is taken before the step, from the camera's old position, because that is
    // where the step itself aims from.
    const Quaternion look = Quaternion::LookRotation(PlayerAt().Position() - from);
    const float gap = Quaternion::Angle(before, look);
    ASSERT_GT(gap, 20) << "a turn worth measuring";
    Follow().Follow(c.step);
    const float t = std::min(c.lookSpeed * c.step, 1.0f);
    EXPECT_NEAR(Quaternion::Angle(before, CameraAt().Rotation()), BlendedTurn(gap, t), 0.05f)
        << "lookSpeed " << c.lookSpeed << ", step " << c.step;
    // Turning by the right amount is not enough, as it could be about a wrong axis. Only a turn
    // along the direct way leaves exactly the rest of the gap.
    EXPECT_NEAR(Quaternion::Angle(CameraAt().Rotation(), look), gap - BlendedTurn(gap, t), 0.05f)
        << "toward the look rotation";
  }
}

TEST_F(CameraFollowTest, TheTurnAimsFromWhereTheCameraWasBeforeItMoved) {
  Start(R"(, "followSpeed": 2, "lookSpeed": 5)");
  PlayerAt().SetPosition({25, 0, 3});
  const Vector3 from = CameraAt().Position();
  Follow().Follow(0.5f);  // both fractions capped: a full turn and a full move in one step
  const Vector3 aimedFromBefore = (PlayerAt().Position() - from).Normalized();
  const Vector3 aimedFromAfter = (PlayerAt().Position() - CameraAt().Position()).Normalized();
  // Without a clear angle between the two aims, the last check would pass for either order of
  // moving and turning.
  EXPECT_GT(Vector3::Angle(aimedFromBefore, aimedFromAfter), 5) << "the case must tell the two apart";
  EXPECT_LT(Vector3::Angle(CameraAt().Forward(), aimedFromBefore), 0.05f);
}

TEST_F(CameraFollowTest, TheOffsetStaysInWorldAxesWhenThePlayerTurns) {
  Start();
  const Vector3 offset = Follow().AbsoluteInitCameraPosition();
  PlayerAt().SetPositionAndRotation({30, 0, 40}, Quaternion::Euler(0, 90, 0));
  // At the default followSpeed of 2 this closes the whole distance, so the camera must stand at
  // (11, 16, 23). An offset that turned with the player would put it elsewhere.
  Follow().Follow(0.5f);
  const Vector3 camera = CameraAt().Position();
  EXPECT_NEAR(camera.x, 30 + offset.x, 1e-4);
  EXPECT_NEAR(camera.y, offset.y, 1e-4);
  EXPECT_NEAR(camera.z, 40 + offset.z, 1e-4);
}

TEST_F(CameraFollowTest, TheDeathZoomShrinksUntilTheFirstStepAtOrBelowTheDeathSize) {
  struct Case {
    float defCamSize;
    float deathCamSize;
    float step;
    int shrinkingSteps;  // steps until the size is at or below deathCamSize
  };
  // In the second row 20 steps of 0.15 take 12 down to 9, just under 9.05. In the third a single
  // step of 0.03 goes from 10 to 9.97, past a target only 0.01 away.
  const Case cases[] = {
      {12, 7, 0.02f, 167},                        // 5 / 0.03 = 166.7: the last step goes 0.01 below
      {12, 9.05f, 0.1f, 20},                      // 2.95 / 0.15 = 19.7
      {10, 9.99f, 0.02f, 1}, {12, 12, 0.02f, 0},  // never starts at the death size
      {12, 15, 0.02f, 0},                         // nor above it
  };
  for (const Case& c : cases) {
    Start(R"(, "defCamSize": )" + std::to_string(c.defCamSize) + R"(, "deathCamSize": )" +
          std::to_string(c.deathCamSize));
    const std::string label = std::to_string(c.defCamSize) + " to " + std::to_string(c.deathCamSize);
    Follow().Follow(c.step);
    EXPECT_EQ(Size(), c.defCamSize) << label << ": no zoom while alive";

    GameManager::instance->dead = true;
    int steps = 0;
    float last = Size();
    for (int i = 0; i < 1000; ++i) {
      Follow().Follow(c.step);
      // An unchanged size means the zoom has ended. Exact comparison works because a step that
      // still zooms takes off at least 0.03; the limit of 1000 is far above the longest row's 167
      // steps.
      if (Size() == last) break;
      EXPECT_NEAR(last - Size(), 1.5f * c.step, 1e-4) << label << ": 1.5 units a second";
      last = Size();
      ++steps;
    }
    EXPECT_EQ(steps, c.shrinkingSteps) << label;
    // Rows that never zoom are left out: a size of 12 with a death size of 15 would fail the lower
    // bound.
    if (c.shrinkingSteps > 0) {
      EXPECT_LE(Size(), c.deathCamSize) << label;
      EXPECT_GT(Size(), c.deathCamSize - 1.5f * c.step) << label << ": by less than one step";
    }
  }
}

TEST_F(CameraFollowTest, TheSmoothingRatesAreHeldToOneToTen) {
  struct Case {
    const char* fields;
    bool loads;
  };
  // Both ends, 1 and 10, are allowed. A value outside them makes the whole scene fail to load
  // rather than being clamped.
  const Case cases[] = {
      {R"(, "followSpeed": 1, "lookSpeed": 10)", true},
      {R"(, "followSpeed": 10, "lookSpeed": 1)", true},
      {R"(, "followSpeed": 0.5)", false},
      {R"(, "followSpeed": 10.5)", false},
      {R"(, "lookSpeed": 0)", false},
      {R"(, "lookSpeed": 11)", false},
  };
  for (const Case& c : cases) {
    // Emptied for each row, so that a message left by an earlier row cannot satisfy the check
    // below.
    errors.clear();
    EXPECT_EQ(LoadScene(IsometricScene(c.fields)), c.loads) << c.fields;
    if (!c.loads) {
      ASSERT_FALSE(errors.empty()) << c.fields;
      EXPECT_NE(errors.back().find("outside the field's range 1 to 10"), std::string::npos) << errors.back();
    }
  }
}

TEST_F(CameraFollowTest, WithoutAPlayerTheCameraStaysAndSaysWhy) {
  // There is no spawner in this scene, so the camera has nobody to take an offset from and must
  // keep its place.
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "Camera", "position": [-14, 16, -14], "components": [{"type": "Camera"}, {"type": "CameraFollow"}]}]})"));
  RunFrames(3);
  EXPECT_EQ(Find("Camera").GetTransform().Position(), Vector3(-14, 16, -14));
  // Three frames ran, so a count of 1 also shows that the warning is not repeated on each step.
  EXPECT_EQ(
      std::count_if(warnings.begin(), warnings.end(),
                    [](const std::string& line) { return line.find("no player to follow") != std::string::npos; }),
      1);
}

}  // namespace
}  // namespace ravelmoor::testing
