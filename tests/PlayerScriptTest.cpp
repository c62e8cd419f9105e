/*
 * Runs the car controller through whole engine frames and checks what it leaves on the wheel
 * colliders, the body and the wheel models. Most tests load a floating car, whose speed and yaw
 * can come from nothing but the controller, then run frames and read the results back. Input is
 * read in one frame and acted on in the next, so a test that measures a single step runs a frame
 * in between. The last test builds a second engine on the project's own content and drives a car
 * over solid ground.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/support/EngineFixture.h"
#include "vehicles/PlayerScript.h"

namespace ravelmoor::testing {
namespace {

// A 1,000 kg car floating without gravity, so that only the controller turns and pushes it. The
// front right wheel has no model under it.
constexpr std::string_view kFloatingCar = R"({"objects": [
  {"name": "Car", "position": [0, 5, 0], "components": [
    {"type": "Rigidbody", "mass": 1000, "useGravity": false, "angularDrag": 0},
    {"type": "BoxCollider", "size": [1.6, 0.6, 3.4]},
    {"type": "PlayerScript", "motorForce": 1200, "sideForce": 1000, "rotateSpeed": 3,
      "frontLeftWheel": "Car/FrontLeft", "frontRightWheel": "Car/FrontRight",
      "rearLeftWheel": "Car/RearLeft", "rearRightWheel": "Car/RearRight",
      "frontLeftWheelModel": "Car/FrontLeft/Model", "rearLeftWheelModel": "Car/RearLeft/Model",
      "rearRightWheelModel": "Car/RearRight/Model"}],
   "children": [
    {"name": "FrontLeft", "position": [-0.8, -0.3, 1.1], "components": [{"type": "WheelCollider", "steerAngle": 12}],
     "children": [{"name": "Model", "position": [0, 3, 0]}]},
    {"name": "FrontRight", "position": [0.8, -0.3, 1.1], "components": [{"type": "WheelCollider", "steerAngle": -7}]},
    {"name": "RearLeft", "position": [-0.8, -0.3, -1.1], "components": [{"type": "WheelCollider"}],
     "children": [{"name": "Model"}]},
    {"name": "RearRight", "position": [0.8, -0.3, -1.1], "components": [{"type": "WheelCollider"}],
     "children": [{"name": "Model"}]}]}]})";

class PlayerScriptTest : public EngineFixture {
 protected:
  // The game's types are registered here because the scenes name components as text, such as
  // PlayerScript, and a test body may load one straight away.
  PlayerScriptTest() {
    RegisterGameTypes(GetEngine());
    GetEngine().GetLog().AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Info) infos.emplace_back(message);
    });
  }

  WheelCollider& Wheel(std::string_view name) {
    return *Find("Car/" + std::string(name)).GetComponent<WheelCollider>();
  }
  int InfoCount(std::string_view line) const { return static_cast<int>(std::count(infos.begin(), infos.end(), line)); }

  std::vector<std::string> infos;
};

TEST_F(PlayerScriptTest, WithNoInputTheFrontWheelsStraightenAndTheRearWheelsDrive) {
  ASSERT_TRUE(LoadScene(kFloatingCar)) << (errors.empty() ? "" : errors.back());
  RunFrames(3);
  // The scene starts these wheels at 12 and -7 degrees, so an exact 0 shows that the controller
  // wrote the angle and did not merely leave it alone.
  EXPECT_EQ(Wheel("FrontLeft").steerAngle, 0);
  EXPECT_EQ(Wheel("FrontRight").steerAngle, 0);
  EXPECT_EQ(Wheel("RearLeft").motorTorque, 1200);
  EXPECT_EQ(Wheel("RearRight").motorTorque, 1200);
  EXPECT_EQ(Wheel("FrontLeft").motorTorque, 0) << "only the rear wheels drive";
  EXPECT_EQ(Wheel("RearLeft").steerAngle, 0) << "only the front wheels steer";
  EXPECT_NEAR(Find("Car").GetTransform().EulerAngles().y, 0, 1e-4);
  // The message after the macro is built only on failure, when the list has an entry, so front()
  // is not called on an empty one.
  EXPECT_TRUE(infos.empty()) << infos.front();

  const PlayerScript& script = *Find("Car").GetComponent<PlayerScript>();
  ASSERT_EQ(script.wheelColliders.size(), 4u);
  EXPECT_EQ(script.wheelColliders[3].Get(), &Wheel("RearRight"));
  ASSERT_EQ(script.frontWheelColliders.size(), 2u);
  EXPECT_EQ(script.frontWheelColliders[1].Get(), &Wheel("FrontRight"));
  ASSERT_EQ(script.wheels.size(), 4u);
  // The missing model leaves an empty entry in its place; the list still has four, so the rear
  // models do not move up by one.
  EXPECT_FALSE(script.wheels[1]) << "the front right model was never set";
}

TEST_F(PlayerScriptTest, AtFullLockEachFrontWheelTurnsAndPushesTheCarOnce) {
  struct Case {
    const char* key;   // held, or null
    // The stick rows fit an axis that ignores the first 0.2 and rescales the rest: (0.6 - 0.2) /
    // 0.8 = 0.5, and half of 30 degrees is 15; (0.99 - 0.2) / 0.8 = 0.9875 gives 29.625.
    float stick;       // the controller's stick when no key is held
    float steer;       // both front wheels, degrees
    // With rotateSpeed 3, one turn for each of the two front wheels makes 6 degrees a step. Short
    // of full lock it stays 0, even at 29.625 degrees of steer.
    float yawPerStep;  // degrees
    const char* line;  // logged once per front wheel at full lock, or null
    // The sign is opposite to the turn: steering right pushes the car to its left, hence -0.04.
    float push;        // sideways speed gained per step toward the car's right, units per second
  };
  // Two pushes of 1,000 N for 0.02 s on 1,000 kg: 0.04 units per second.
  const Case cases[] = {
      {"Right", 0, 30, 6, "Force On right Side", -0.04f}, {"D", 0, 30, 6, "Force On right Side", -0.04f},
      {"Left", 0, -30, -6, "Force On left Side", 0.04f},  {nullptr, 0.6f, 15, 0, nullptr, 0},  // half way: no lock
      {nullptr, -0.99f, -29.625f, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    const std::string label = c.key ? std::string(c.key) : "stick at " + std::to_string(c.stick);
    // A fresh scene per row puts the car back at rest, which the speed checks below rely on, as
    // they compare with zero and not with an earlier reading.
    ASSERT_TRUE(LoadScene(kFloatingCar));
    Input& input = GetEngine().GetInput();
    // The Input object belongs to the engine and serves every row, so what the last row held is
    // released first.
    input.SetKey("Right", false);
    input.SetKey("D", false);
    input.SetKey("Left", false);
    input.SetStickX(0);
    RunFrames(1);  // start-up and a step before the first input is read
    if (c.key) input.SetKey(c.key, true);
    input.SetStickX(c.stick);
    RunFrames(1);  // the frame's update reads the axis
    infos.clear();
    Transform& car = Find("Car").GetTransform();
    const float yawBefore = car.EulerAngles().y;
    RunFrames(1);

    EXPECT_NEAR(Wheel("FrontLeft").steerAngle, c.steer, 1e-4) << label;
    EXPECT_NEAR(Wheel("FrontRight").steerAngle, c.steer, 1e-4) << label;
    float turned = car.EulerAngles().y - yawBefore;
    // Brings a difference that crosses the wrap back into -180 to 180: from 0 to 354 reads as 354
    // and becomes -6.
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    EXPECT_NEAR(turned, c.yawPerStep, 1e-3) << label;
    const int expectedLines = c.line ? 2 : 0;
    EXPECT_EQ(InfoCount("Steering angle is at max"), expectedLines) << label;
    EXPECT_EQ(InfoCount("Force On right Side") + InfoCount("Force On left Side"), expectedLines) << label;
    if (c.line) {
      EXPECT_EQ(InfoCount(c.line), 2) << label;
    }
    const Vector3 velocity = Find("Car").GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(Vector3::Dot(velocity, car.Right()), c.push, 2e-3) << label;
    EXPECT_NEAR(velocity.Length(), std::abs(c.push), 2e-3) << label << ": no other push";
  }
}

TEST_F(PlayerScriptTest, EachWheelModelTakesItsCollidersPoseAndAWheelWithoutOneIsSkipped) {
  ASSERT_TRUE(LoadScene(kFloatingCar));
  const Vector3 bareWheel = Find("Car/FrontRight").GetTransform().LocalPosition();
  GetEngine().GetInput().SetKey("Right", true);
  RunFrames(4);
  Vector3 frontPose;
  Quaternion frontTurn;
  Wheel("FrontLeft").GetWorldPose(frontPose, frontTurn);
  EXPECT_LT(Vector3::Distance(Find("Car/FrontLeft/Model").GetTransform().Position(), frontPose), 0.5f)
      << "the steps brought the model down from 3 units above its wheel";
  // A step places the models before the body moves on; placing them now makes them exact.
  Find("Car").GetComponent<PlayerScript>()->UpdateWheels();
  for (const char* name : {"FrontLeft", "RearLeft", "RearRight"}) {
    Vector3 position;
    Quaternion rotation;
    Wheel(name).GetWorldPose(position, rotation);
    const Transform& model = Find("Car/" + std::string(name) + "/Model").GetTransform();
    EXPECT_LT(Vector3::Distance(model.Position(), position), 1e-4f) << name;
    EXPECT_LT(Quaternion::Angle(model.Rotation(), rotation), 0.05f) << name;
  }
  Vector3 position;
  Quaternion rotation;
  Wheel("FrontLeft").GetWorldPose(position, rotation);
  // Measured against the car's own right, so the yaw gathered over the steps drops out, and on the
  // axle, which rolling does not move. What is left is the 30 degrees of full lock.
  EXPECT_NEAR(Vector3::SignedAngle(Find("Car").GetTransform().Right(), rotation * Vector3::Right(),
                                   Find("Car").GetTransform().Up()),
              30, 0.5f)
      << "the steered front model turns with its wheel";
  // The wheel object itself must not move: without a model there is nothing to place.
  EXPECT_EQ(Find("Car/FrontRight").GetTransform().LocalPosition(), bareWheel);
  EXPECT_EQ(Find("Car/FrontRight").Children().size(), 0u);
}

TEST_F(PlayerScriptTest, StartUpPutsTheCentreOfMassAtCOMsWorldPosition) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Car", "position": [3, 1, 0], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}, {"type": "PlayerScript", "COM": "Car/COM"}],
     "children": [{"name": "COM", "position": [0, -0.5, 0.2]}]}]})"));
  RunFrames(1);
  // The car at (3, 1, 0) plus COM's local (0, -0.5, 0.2) gives (3, 0.5, 0.2). Standing away from
  // the origin tells this from the local offset, whose x would be 0.
  const Vector3 centre = Find("Car").GetComponent<Rigidbody>()->centerOfMass;
  EXPECT_NEAR(centre.x, 3, 1e-5) << "taken in world coordinates, as the handling was tuned";
  EXPECT_NEAR(centre.y, 0.5f, 1e-5);
  EXPECT_NEAR(centre.z, 0.2f, 1e-5);
}

TEST_F(PlayerScriptTest, TheShippedWheelTestCarDrivesOffAndTurnsRightWithTheRightKey) {
  const std::filesystem::path data = DataFolder() / "shipped";
  std::filesystem::create_directories(data);
  Engine engine(EngineConfig{RAVELMOOR_CONTENT_DIR, data, 1});
  std::vector<std::string> problems;
  engine.GetLog().SetStderrEnabled(false);
  engine.GetLog().AddSink([&](LogLevel level, std::string_view message) {
    if (level != LogLevel::Info) problems.emplace_back(message);
  });
  RegisterGameTypes(engine);
  ASSERT_TRUE(engine.GetContent().LoadProject());
  // The box is 1 thick and centred at -0.5, which puts the driving surface at y = 0.
  const std::string scene = R"({"objects": [
    {"name": "Ground", "layer": "Drivable", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"template": "WheelTestCar"}]})";
  ASSERT_TRUE(engine.GetWorld().LoadSceneNow("Test", &scene)) << (problems.empty() ? "" : problems.back());
  for (int frame = 0; frame < 150; ++frame) engine.RunFrame(0.02);
  const Transform& car = engine.GetWorld().Find("WheelTestCar")->GetTransform();
  EXPECT_GT(car.Position().z, 3) << "full throttle from the start";
  // 0.95 allows a lean of about 18 degrees; the 0.9 after the turn allows about 26.
  EXPECT_GT(car.Up().y, 0.95f) << "stays on its wheels";
  const float headingBefore = car.EulerAngles().y;
  engine.GetInput().SetKey("Right", true);
  for (int frame = 0; frame < 50; ++frame) engine.RunFrame(0.02);
  float turned = car.EulerAngles().y - headingBefore;
  // A right turn raises the yaw, so only a wrap past 360 needs undoing: from 350 to 15 is -335,
  // which becomes 25.
  if (turned < -180) turned += 360;
  EXPECT_GT(turned, 20) << "a second at full lock";
  EXPECT_GT(car.Up().y, 0.9f);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace ravelmoor::testing
