/*
 * Loads small scenes written as JSON strings, lets the physics run and checks where the bodies end
 * up: at rest, after sleep, on kinematic or mesh supports, as template copies and on wheels.
 * Scenes on the ground share one slab whose top lies at height 0, so an expected height reads
 * directly as the distance from a shape's lowest point to its origin. The last test builds engines
 * of its own and compares two runs bit by bit, so a step that depends on real time or memory
 * layout can break it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

class PhysicsBodiesTest : public EngineFixture {};

constexpr std::string_view kGround = R"({"name": "Ground", "position": [0, -0.5, 0], "components": [
  {"type": "BoxCollider", "size": [40, 1, 40]}]})";

// The argument is pasted in after the ground as it stands. It may hold several objects parted by
// commas, but it must not be empty, since that would leave a trailing comma in the JSON.
std::string OnGround(const std::string& object) {
  return std::string(R"({"objects": [)") + std::string(kGround) + ", " + object + "]}";
}

TEST_F(PhysicsBodiesTest, EachShapeRestsOnTheGroundAtItsScaledSize) {
  struct Case {
    const char* shape;
    const char* scale;
    float restingHeight;  // of the object's origin
  };
  // The slab is 1 thick and centred at -0.5, so its top is at 0. A unit box at scale 2 rests with
  // its origin at 2 / 2 = 1; a centre raised by 0.5 puts the origin on the ground. A sphere takes
  // the largest axis: 0.5 * 3 = 1.5. A capsule's height includes its caps, giving 1.8 / 2 = 0.9.
  const Case cases[] = {
      {R"({"type": "BoxCollider", "size": [1, 1, 1]})", "[1, 1, 1]", 0.5f},
      {R"({"type": "BoxCollider", "size": [1, 1, 1]})", "[2, 2, 2]", 1.0f},
      {R"({"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0]})", "[1, 1, 1]", 0.0f},
      {R"({"type": "SphereCollider", "radius": 0.5})", "[1, 1, 1]", 0.5f},
      {R"({"type": "SphereCollider", "radius": 0.5})", "[1, 3, 1]", 1.5f},
      {R"({"type": "CapsuleCollider", "radius": 0.3, "height": 1.8})", "[1, 1, 1]", 0.9f},
  };
  for (const Case& c : cases) {
    // The angular drag damps turning, which helps the capsule stay upright; lying down, its origin
    // would be at its radius, 0.3.
    ASSERT_TRUE(LoadScene(OnGround(std::string(R"({"name": "Thing", "position": [0, 3, 0], "scale": )") + c.scale +
                                   R"(, "components": [{"type": "Rigidbody", "angularDrag": 5}, )" + c.shape + "]}")))
        << c.shape;
    RunSeconds(3);
    EXPECT_NEAR(Find("Thing").GetTransform().Position().y, c.restingHeight, 0.05f)
        << c.shape << " at scale " << c.scale;
  }
}

// Bodies left at rest for longer than it takes them to fall asleep still answer to everything
// that would move an awake one: a push, a new velocity, code moving them, a body striking them.
TEST_F(PhysicsBodiesTest, ABodyLongAtRestMovesWhenPushedSetMovingMovedOrStruck) {
  struct Case {
    const char* what;
    bool kinematic;
    void (*act)(GameObject& box, GameObject& ball);
  };
  const Case cases[] = {
      {"pushed", false,
       [](GameObject& box, GameObject&) {
         box.GetComponent<Rigidbody>()->AddForce({0, 0, 400}, ForceMode::Impulse);
       }},
      {"given a velocity", false,
       [](GameObject& box, GameObject&) {
         box.GetComponent<Rigidbody>()->SetVelocity({0, 0, 4});
       }},
      {"struck", false,
       [](GameObject&, GameObject& ball) {
         ball.GetComponent<Rigidbody>()->SetVelocity({0, 0, 12});
       }},
      {"turned dynamic and pushed", true,
       [](GameObject& box, GameObject&) {
         Rigidbody& body = *box.GetComponent<Rigidbody>();
         // The flag and the push come with no frame between them, so the impulse has to count for
         // a body that was kinematic until this very call.
         body.isKinematic = false;
         body.AddForce({0, 0, 400}, ForceMode::Impulse);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(LoadScene(OnGround(std::string(R"({"name": "Box", "position": [0, 0.5, 0], "components": [
        {"type": "Rigidbody", "mass": 100, "isKinematic": )") +
                                   (c.kinematic ? "true" : "false") + R"(},
        {"type": "BoxCollider"}]},
      {"name": "Ball", "position": [0, 0.5, -6], "components": [
        {"type": "Rigidbody", "mass": 400}, {"type": "SphereCollider", "radius": 0.5}]})")));
    RunSeconds(4);  // both well past Bullet's two seconds at rest
    GameObject& box = Find("Box");
    // Taken before the act, so that only movement from then on is measured. For the struck box 1.5
    // seconds is enough: the ball starts 6 units behind it at 12 units per second.
    const Vector3 rested = box.GetTransform().Position();
    c.act(box, Find("Ball"));
    RunSeconds(1.5);
    EXPECT_GT(box.GetTransform().Position().z - rested.z, 0.5f);
  }
  // Moved by code, a kinematic body at rest is met where it was put.
  ASSERT_TRUE(LoadScene(OnGround(R"({"name": "Post", "position": [0, 0.5, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]})")));
  RunSeconds(4);
  Find("Post").GetTransform().SetPosition({5, 0.5f, 0});
  // One frame carries the new position into the physics world. Had the body stayed at x 0, the ray
  // at x 5 would miss it and hit the ground.
  RunFrames(1);
  RaycastHit hit;
  ASSERT_TRUE(GetEngine().GetPhysics().Raycast({5, 5, 0}, Vector3::Down(), 10, LayerMask::Everything(), hit));
  EXPECT_EQ(hit.object->Name(), "Post");
}

// A kinematic body loaded far from the origin has not moved: what stands on it from the start
// stays standing, and is not struck by the jump from the origin to where it was placed.
TEST_F(PhysicsBodiesTest, AKinematicBodyEntersTheWorldAtRest) {
  // The ledge's top is at 30.5, so a ball of radius 0.5 at 31 just touches it. Taken as a movement
  // in one step, the way from the origin to the ledge would be about 41 units and could fling the
  // ball off.
  ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Ledge", "position": [20, 30, -20], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [4, 1, 4]}]},
      {"name": "Ball", "position": [20, 31, -20], "components": [
        {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]}]})"));
  RunFrames(30);
  const Vector3 ball = Find("Ball").GetTransform().Position();
  EXPECT_NEAR(ball.y, 31, 0.1f);
  EXPECT_NEAR(ball.x, 20, 0.1f);
  EXPECT_NEAR(ball.z, -20, 0.1f);
  EXPECT_EQ(Find("Ledge").GetTransform().Position(), (Vector3{20, 30, -20}));
}

TEST_F(PhysicsBodiesTest, CopiesOfATemplateGetTheirOwnBodies) {
  ASSERT_TRUE(LoadScene(R"({"objects": []})"));
  const TemplateRef crate = GetEngine().GetContent().GetTemplate("PhysicsCrate");
  GameObject* first = GetWorld().Instantiate(crate, {0, 0, 0}, Quaternion::Identity());
  GameObject* second = GetWorld().Instantiate(crate, {5, 0, 0}, Quaternion::Identity());
  ASSERT_TRUE(first && second);
  RunFrames(1);
  // VelocityChange ignores mass. The exact comparison of the second crate also requires a template
  // without gravity, or that crate would have dropped from y 0.
  first->GetComponent<Rigidbody>()->AddForce({0, 0, 10}, ForceMode::VelocityChange);
  RunFrames(10);
  EXPECT_GT(first->GetTransform().Position().z, 1.0f);
  EXPECT_EQ(second->GetTransform().Position(), (Vector3{5, 0, 0}));
  EXPECT_EQ(GetEngine().GetPhysics().BodyCount(), 2u);
}

TEST_F(PhysicsBodiesTest, AStaticMeshCarriesBodiesAndAMeshOnABodyIsRefused) {
  // Two triangles making a 20 × 20 floor at height 1.
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Floor", "position": [0, 1, 0], "components": [{"type": "MeshCollider",
      "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]], "triangles": [0, 1, 2, 0, 2, 3]}]},
    {"name": "Ball", "position": [2, 4, 2], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]},
    {"name": "Odd", "position": [-5, 4, -5], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"},
      {"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 2]}]}
  ]})"));
  RunSeconds(2);
  EXPECT_NEAR(Find("Ball").GetTransform().Position().y, 1.5f, 0.05f);
  RaycastHit hit;
  // The ray comes down at x -3, z 3, on the second triangle and clear of both bodies. That
  // triangle's vertex order gives a cross product of (20, 0, 20) x (0, 0, 20) = (0, -400, 0),
  // pointing down, yet the hit normal must point up toward the ray.
  ASSERT_TRUE(GetEngine().GetPhysics().Raycast({-3, 5, 3}, Vector3::Down(), 10, LayerMask::Everything(), hit));
  EXPECT_EQ(hit.object->Name(), "Floor");
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Odd"), std::string::npos) << warnings[0];
}

// A 1,000 kg car on four wheel colliders.
constexpr std::string_view kWheeledCar = R"({"name": "Car", "position": [0, 1.2, 0], "components": [
    {"type": "Rigidbody", "mass": 1000, "angularDrag": 0.5}, {"type": "BoxCollider", "size": [1.8, 0.6, 4]}],
  "children": [
    {"name": "FrontLeft", "position": [-0.9, -0.3, 1.4], "components": [{"type": "WheelCollider"}]},
    {"name": "FrontRight", "position": [0.9, -0.3, 1.4], "components": [{"type": "WheelCollider"}]},
    {"name": "RearLeft", "position": [-0.9, -0.3, -1.4], "components": [{"type": "WheelCollider"}]},
    {"name": "RearRight", "position": [0.9, -0.3, -1.4], "components": [{"type": "WheelCollider"}]}]})";

TEST_F(PhysicsBodiesTest, WheelCollidersCarryDriveAndSteerTheBody) {
  ASSERT_TRUE(LoadScene(OnGround(std::string(kWheeledCar))));
  RunSeconds(2);
  GameObject& car = Find("Car");
  WheelCollider& frontLeft = *Find("Car/FrontLeft").GetComponent<WheelCollider>();
  EXPECT_TRUE(frontLeft.isGrounded());
  const float restingHeight = car.GetTransform().Position().y;
  // Lying on its box the car would rest at half of 0.6, which is 0.3; the limit is twice that.
  EXPECT_GT(restingHeight, 0.6f) << "held up by the springs, not lying on its box";
  Vector3 wheelCentre;
  Quaternion wheelTurn;
  frontLeft.GetWorldPose(wheelCentre, wheelTurn);
  EXPECT_NEAR(wheelCentre.y, frontLeft.radius, 0.05f) << "the wheel stands on the ground";

  for (const char* rear : {"Car/RearLeft", "Car/RearRight"})
    Find(rear).GetComponent<WheelCollider>()->motorTorque = 800;
  RunSeconds(2);
  EXPECT_GT(car.GetTransform().Position().z, 2.0f) << "drives forward";
  EXPECT_NEAR(car.GetTransform().Position().x, 0, 0.2f);

  for (const char* front : {"Car/FrontLeft", "Car/FrontRight"})
    Find(front).GetComponent<WheelCollider>()->steerAngle = 20;
  RunSeconds(1);
  frontLeft.GetWorldPose(wheelCentre, wheelTurn);
  // The axle, unlike the wheel's forward axis, does not spin as the wheel rolls.
  EXPECT_NEAR(Vector3::SignedAngle(car.GetTransform().Right(), wheelTurn * Vector3::Right(), car.GetTransform().Up()),
              20, 1.0f);
  EXPECT_GT(car.GetTransform().Forward().x, 0.1f) << "a positive steer angle turns right";
}

TEST_F(PhysicsBodiesTest, AWheelDestroyedWhileItsCarIsPooledLeavesTheOthersWorking) {
  ASSERT_TRUE(LoadScene(OnGround(std::string(kWheeledCar))));
  RunSeconds(1);
  GameObject& car = Find("Car");
  // The car is switched off first, so the wheel is destroyed while the vehicle is out of the
  // simulation. The two frames that follow complete the destruction before the car returns, and
  // its remaining wheels must then work without a trace of the lost one.
  car.SetActive(false);
  GetWorld().Destroy(Find("Car/FrontLeft"));
  RunFrames(2);
  car.GetTransform().SetPosition({5, 1.2f, 0});
  car.SetActive(true);
  RunSeconds(1);
  EXPECT_TRUE(Find("Car/RearLeft").GetComponent<WheelCollider>()->isGrounded());
  EXPECT_GT(car.GetTransform().Position().y, 0.5f) << "three wheels still carry it";
  EXPECT_EQ(GetWorld().Find("Car/FrontLeft"), nullptr);
}

TEST_F(PhysicsBodiesTest, TheSameSceneAndSeedGiveTheSameMotion) {
  const std::string scene = OnGround(std::string(kWheeledCar) + R"(, {"name": "Crate", "position": [0.3, 4, 3],
    "rotation": [10, 20, 30], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})");
  // Each run has its own engine, so no engine state carries over from the first to the second. No
  // seed is set, so both take the default configuration. The checks are EXPECT because an ASSERT
  // returns without a value, which a lambda returning a vector does not allow.
  auto run = [&]() {
    EngineConfig config;
    config.contentDir = RAVELMOOR_TEST_CONTENT_DIR;
    config.dataDir = DataFolder();
    Engine engine(config);
    engine.GetLog().SetStderrEnabled(false);
    EXPECT_TRUE(engine.GetContent().LoadProject());
    EXPECT_TRUE(engine.GetWorld().LoadSceneNow("Test", &scene));
    for (int frame = 0; frame < 150; ++frame) {
      if (frame == 50) engine.GetWorld().Find("Car/RearLeft")->GetComponent<WheelCollider>()->motorTorque = 600;
      engine.RunFrame(1.0 / 60);
    }
    std::vector<float> state;
    for (const char* name : {"Car", "Crate"}) {
      const Transform& transform = engine.GetWorld().Find(name)->GetTransform();
      const Vector3 position = transform.Position();
      const Quaternion rotation = transform.Rotation();
      // Seven floats per object, Car first: index 0 is the car's x and index 8 the crate's y, as
      // the failure message uses them.
      state.insert(state.end(), {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w});
    }
    return state;
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Compares bits, which is stricter than ==: 0 and -0 count as different. The size check above
  // keeps memcmp from reading past the shorter vector.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0)
      << "car x " << first[0] << " vs " << second[0] << ", crate y " << first[8] << " vs " << second[8];
}

}  // namespace
}  // namespace ravelmoor::testing
