/*
 * Pins down the rotation conventions of the maths types, then checks that scene objects apply them
 * through parent and child. The axis tests need no engine; the hierarchy test loads a scene and
 * moves one car and its wheel through a chain of changes, where each step starts from the
 * placement the previous one left.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// The expected signs fix the convention for all rotation code: flipping one axis would mirror
// every turn.
TEST(AxesTest, PositiveTurnsFollowTheLeftHandedFrame) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right(), "yaw turns forward toward right");
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down(), "pitch turns forward toward down");
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up(), "roll raises the right side");
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), {1, 0, 1}, Vector3::Up()), 45, 1e-4);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), {-1, 0, 1}, Vector3::Up()), -45, 1e-4);
  // Opposite vectors have a zero cross product, so the sign has to be chosen; it is positive.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Back(), Vector3::Up()), 180, 1e-4)
      << "straight behind counts as positive";
}

TEST(AxesTest, OrientationAnglesRoundTrip) {
  const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 12}, {45, 135, 300}};
  for (Vector3 angles : cases) {
    const Quaternion rotation = Quaternion::Euler(angles);
    // Rotations are compared, not angles, since different angles can describe one rotation: 350
    // and -10 degrees about an axis are the same turn.
    const Quaternion again = Quaternion::Euler(rotation.EulerAngles());
    EXPECT_LT(Quaternion::Angle(rotation, again), 0.05f) << angles.x << " " << angles.y << " " << angles.z;
  }
}

TEST(AxesTest, LookRotationFacesItsDirectionWithUpKept) {
  const Quaternion look = Quaternion::LookRotation({3, 4, 0});
  ExpectNear(look * Vector3::Forward(), Vector3(3, 4, 0).Normalized(), "forward");
  EXPECT_NEAR(Vector3::Dot(look * Vector3::Right(), Vector3::Up()), 0, 1e-5) << "right stays level";
  // A zero vector has no direction, and the result is exactly the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(AxesTest, RotateTowardsStepsAndLands) {
  const Quaternion from = Quaternion::Identity();
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 30, 1e-3);
  // A limit of 120 exceeds the 90 degrees left, so the turn stops at the target instead of passing
  // it.
  EXPECT_LT(Quaternion::Angle(Quaternion::RotateTowards(from, to, 120), to), 1e-3f);
  EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

class HierarchyTest : public EngineFixture {};

TEST_F(HierarchyTest, ChildPlacementFollowsItsParent) {
  ASSERT_TRUE(
      LoadScene(R"({ "objects": [ { "name": "Car", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "children": [ { "name": "Wheel", "position": [0, 0, 1] } ] } ] })"));
  Transform& wheel = Find("Car/Wheel").GetTransform();
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and added to the car's (10, 0,
  // 0).
  ExpectNear(wheel.Position(), {12, 0, 0}, "one forward of a car facing right, scaled by 2");
  ExpectNear(wheel.Forward(), Vector3::Right(), "children turn with their parent");

  wheel.SetPosition({10, 4, 0});
  // The reverse path: (0, 4, 0) from the car, unchanged by a turn about the vertical, halved by
  // the scale.
  ExpectNear(wheel.LocalPosition(), {0, 2, 0}, "world placement converts back to local");

  // Keep the reference, as the path Car/Wheel no longer applies once the wheel has no parent.
  GameObject& free = Find("Car/Wheel");
  free.SetParent(nullptr);
  ExpectNear(free.GetTransform().Position(), {10, 4, 0}, "unparenting keeps the world placement");
  EXPECT_NE(GetWorld().Find("Wheel"), nullptr) << "now a top-level object";

  Transform& car = Find("Car").GetTransform();
  // Follows the car's rotation but not its scale: x grows by 1, not 2.
  car.Translate({0, 0, 1});
  ExpectNear(car.Position(), {11, 0, 0}, "a displacement in the object's own axes");
  car.Rotate({0, -90, 0});
  ExpectNear(car.Forward(), Vector3::Forward(), "a turn in the object's own axes");
}

}  // namespace
}  // namespace ravelmoor::testing
