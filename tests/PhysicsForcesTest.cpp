#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

constexpr float kStep = 0.02f;

// One floating unit cube "Body" of the given mass, no gravity, no drag.
std::string FloatingCube(float mass, bool kinematic = false) {
  return R"({"objects": [{"name": "Body", "components": [
    {"type": "Rigidbody", "mass": )" +
         std::to_string(mass) + R"(, "useGravity": false, "drag": 0, "angularDrag": 0, "isKinematic": )" +
         (kinematic ? "true" : "false") + R"(},
    {"type": "BoxCollider", "size": [1, 1, 1]}]}]})";
}

class PhysicsForcesTest : public EngineFixture {
 protected:
  Rigidbody& Body() { return *Find("Body").GetComponent<Rigidbody>(); }
  // One frame of exactly one physics step.
  void Step() { RunFrames(1, kStep); }
};

struct ModeCase {
  ForceMode mode;
  float mass;
  float expectedChange;  // of the velocity along the force, for a force of 10
};

TEST_F(PhysicsForcesTest, EachForceModeChangesVelocityByItsRule) {
  const ModeCase cases[] = {
      {ForceMode::Force, 2, 10 * kStep / 2},    {ForceMode::Force, 50, 10 * kStep / 50},
      {ForceMode::Acceleration, 2, 10 * kStep}, {ForceMode::Acceleration, 50, 10 * kStep},
      {ForceMode::Impulse, 2, 10.0f / 2},       {ForceMode::Impulse, 50, 10.0f / 50},
      {ForceMode::VelocityChange, 2, 10},       {ForceMode::VelocityChange, 50, 10},
  };
  for (const ModeCase& c : cases) {
    ASSERT_TRUE(LoadScene(FloatingCube(c.mass)));
    Step();  // the body enters the simulation
    Body().AddForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(Body().velocity().x, c.expectedChange, 1e-4f)
        << "mode " << static_cast<int>(c.mode) << ", mass " << c.mass;
    Step();  // applied once: the velocity now stays
    EXPECT_NEAR(Body().velocity().x, c.expectedChange, 1e-4f) << "second step, mode " << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsForcesTest, AForceOffTheCentreAlsoTurnsTheBody) {
  ASSERT_TRUE(LoadScene(FloatingCube(3)));
  Step();
  // Pushing forward at a point to the right of the centre turns the nose to the left (negative yaw).
  Body().AddForceAtPosition({0, 0, 10}, Body().worldCenterOfMass() + Vector3{1, 0, 0}, ForceMode::Acceleration);
  Step();
  EXPECT_NEAR(Body().velocity().z, 10 * kStep, 1e-4f);
  EXPECT_NEAR(Body().angularVelocity().y, -10 * kStep, 1e-4f) << "acceleration mode ignores the inertia";

  ASSERT_TRUE(LoadScene(FloatingCube(3)));
  Step();
  Body().AddForceAtPosition({0, 0, 10}, Body().worldCenterOfMass() + Vector3{1, 0, 0}, ForceMode::Force);
  Step();
  // A unit cube of mass m has the inertia m / 6 about each axis.
  EXPECT_NEAR(Body().velocity().z, 10 * kStep / 3, 1e-4f);
  EXPECT_NEAR(Body().angularVelocity().y, -10 * kStep * 6 / 3, 1e-3f);
}

TEST_F(PhysicsForcesTest, AnAccelerationTorqueAboutUpTurnsForwardTowardRight) {
  ASSERT_TRUE(LoadScene(FloatingCube(1200)));
  Step();
  for (int i = 0; i < 10; ++i) {
    Body().AddTorque({0, 2, 0}, ForceMode::Acceleration);
    Step();
  }
  EXPECT_NEAR(Body().angularVelocity().y, 2 * kStep * 10, 1e-3f) << "whatever the inertia of 1,200 kg";
  EXPECT_GT(Body().GetTransform().Forward().x, 0) << "forward " << Body().GetTransform().Forward().x;
}

TEST_F(PhysicsForcesTest, TheCentreOfMassIsSetInTheBodysAxesAndReadInTheWorlds) {
  ASSERT_TRUE(LoadScene(FloatingCube(2)));
  Step();
  Body().GetTransform().SetPositionAndRotation({3, 0, 0}, Quaternion::Euler(0, 90, 0));
  Body().centerOfMass = {1, 0, 0};  // the body's right, which now points backward
  Step();
  const Vector3 centre = Body().worldCenterOfMass();
  EXPECT_NEAR(centre.x, 3, 1e-4f);
  EXPECT_NEAR(centre.z, -1, 1e-4f);
  EXPECT_NEAR(Body().GetTransform().Position().x, 3, 1e-4f) << "moving the centre does not move the object";

  // Pushed up at the object's origin, one unit in front of the centre, the body pitches.
  Body().AddForceAtPosition({0, 10, 0}, Body().GetTransform().Position(), ForceMode::Acceleration);
  Step();
  EXPECT_NEAR(Body().angularVelocity().x, -10 * kStep, 1e-4f);
  EXPECT_NEAR(Body().angularVelocity().z, 0, 1e-4f);
}

TEST_F(PhysicsForcesTest, PointVelocityAddsTheSpin) {
  ASSERT_TRUE(LoadScene(FloatingCube(1)));
  Step();
  Body().SetVelocity({0, 0, 2});
  Body().SetAngularVelocity({0, 1, 0});
  const Vector3 atRight = Body().GetPointVelocity(Body().worldCenterOfMass() + Vector3{1, 0, 0});
  // A positive turn about up moves a point on the right backward.
  EXPECT_NEAR(atRight.z, 2 - 1, 1e-4f);
  EXPECT_NEAR(atRight.x, 0, 1e-4f);
}

TEST_F(PhysicsForcesTest, AKinematicBodyStaysPutUnderForceAndGravity) {
  ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Body", "position": [0, 5, 0], "components": [
    {"type": "Rigidbody", "mass": 1, "isKinematic": true}, {"type": "BoxCollider"}]}]})"));
  for (int i = 0; i < 20; ++i) {
    Body().AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Step();
  }
  EXPECT_EQ(Body().GetTransform().Position(), (Vector3{0, 5, 0}));
  EXPECT_EQ(Body().velocity(), Vector3::Zero());

  // Made dynamic again it falls, and a push applied afterwards counts.
  Body().isKinematic = false;
  Body().AddForce({1, 0, 0}, ForceMode::VelocityChange);
  Step();
  Step();
  EXPECT_LT(Body().GetTransform().Position().y, 5.0f);
  EXPECT_NEAR(Body().velocity().x, 1, 1e-3f);
}

TEST_F(PhysicsForcesTest, CodeThatMovesTheObjectTeleportsItsBody) {
  ASSERT_TRUE(LoadScene(FloatingCube(1)));
  Step();
  Body().SetVelocity({1, 0, 0});
  Body().GetTransform().SetPosition({0, 0, 20});
  Step();
  EXPECT_NEAR(Body().GetTransform().Position().z, 20, 1e-4f);
  EXPECT_NEAR(Body().GetTransform().Position().x, 1 * kStep, 1e-4f) << "the velocity survives the move";
}

TEST_F(PhysicsForcesTest, AReactivatedBodyStartsAtRestWhereItsObjectIs) {
  ASSERT_TRUE(LoadScene(FloatingCube(1)));
  Step();
  Body().SetVelocity({5, 0, 0});
  Step();
  GameObject& object = Find("Body");
  object.SetActive(false);
  object.GetTransform().SetPosition({0, 0, -7});
  Step();
  object.SetActive(true);
  Step();
  EXPECT_EQ(Body().velocity(), Vector3::Zero());
  EXPECT_NEAR(object.GetTransform().Position().z, -7, 1e-4f);

  // A velocity given in the same breath as the activation is not lost.
  object.SetActive(false);
  object.SetActive(true);
  Body().SetVelocity({0, 0, 1});
  Step();
  EXPECT_NEAR(object.GetTransform().Position().z, -7 + kStep, 1e-4f);
}

}  // namespace
}  // namespace ravelmoor::testing
