/*
 * Builds a flat plain as scene text, puts a vehicle template on it and drives it through engine
 * frames. Two parameterised tests check a full drive and a parked car for the listed templates,
 * and a last test repeats one scripted drive and compares where it ends. Each run has its own
 * engine and data directory, and registers the game types, loads the project content and then the
 * scene, in that order. The engine lives in an inner block, so it is gone before its directory is
 * removed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/CarController.h"

namespace ravelmoor::testing {
namespace {

constexpr double kStep = 0.02;
constexpr float kPi = 3.14159265f;

// A flat Drivable plain of 100-unit tiles, 400 across, with the input manager and the on-screen
// controls, and the vehicle standing on its south end facing north.
std::string PlainWith(const std::string& vehicle) {
  // Tile centres run from -150 to 150 in steps of 100, so the tiles meet without gaps: tile 5 lies
  // at x = -50, z = -50. The box centre at -0.5 with height 1 puts the road surface at y = 0,
  // which the height checks below rely on.
  std::string objects;
  for (int i = 0; i < 16; ++i) {
    objects += R"({"name": "Tile", "layer": "Drivable", "position": [)" + std::to_string((i % 4) * 100 - 150) +
               ", 0, " + std::to_string((i / 4) * 100 - 150) +
               R"(], "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100]}]},)";
  }
  return R"({"objects": [)" + objects + R"(
    {"name": "Input", "components": [{"type": "MyInputManager"}]},
    {"template": "TouchControls"},
    {"name": "Car", "template": ")" +
         vehicle + R"(", "position": [0, 0, -170]}]})";
}

class VehicleTemplatesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(VehicleTemplatesTest, SettlesUprightReachesItsTopSpeedAndTurnsWithoutSpinning) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("ravelmoor-vehicles-" + std::to_string(::getpid()) + GetParam());
  std::filesystem::create_directories(data);
  {
    Engine engine(EngineConfig{RAVELMOOR_CONTENT_DIR, data, 1});
    std::string lastError;
    engine.GetLog().SetStderrEnabled(false);
    engine.GetLog().AddSink([&](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) lastError = message;
    });
    RegisterGameTypes(engine);
    ASSERT_TRUE(engine.GetContent().LoadProject());
    const std::string scene = PlainWith(GetParam());
    ASSERT_TRUE(engine.GetWorld().LoadSceneNow("Plain", &scene)) << lastError;
    GameObject& car = *engine.GetWorld().Find("Car");
    CarController& controller = *car.GetComponent<CarController>();
    const Rigidbody& body = *car.GetComponent<Rigidbody>();
    // Smallest y of the car's up axis over the whole drive, taken after each frame so that a brief
    // tilt is not missed; the limit of 0.95 is a lean of about 18 degrees.
    float lowestUp = 1;
    const auto run = [&](double seconds) {
      // Adding 0.5 rounds to the nearest frame, since a quotient a hair below a whole number would
      // otherwise lose one: 2.5 s is 125 frames.
      for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
        engine.RunFrame(kStep);
        lowestUp = std::min(lowestUp, car.GetTransform().Up().y);
      }
    };

    controller.TestMode = true;
    run(kStep * 3);
    EXPECT_LT(std::fabs(body.velocity().y), 0.1f) << "placed on the road, it starts at rest on its springs";
    run(2.5);
    // At rest the four springs carry the weight, so compression is the used share of springTravel:
    // a mass of 1200 with a stiffness of 10000, for instance, gives 11772 / 40000 = 0.29. The
    // height expected for the ray point follows from it, with the road at y = 0.
    const float compression = body.mass * 9.81f / (4 * controller.springStiffness);
    const float settled = controller.restLength - compression * controller.springTravel + controller.wheelRadius;
    EXPECT_NEAR(controller.rayPoints[0]->GetTransform().Position().y, settled, 0.01f) << "on its springs";
    EXPECT_GT(compression, 0.1f) << "barely loaded springs float";
    EXPECT_LT(compression, 0.9f) << "springs near the end of their travel";

    controller.TestMode = false;
    run(8);
    const float topSpeed = controller.CurrentCarVelocity().z;
    EXPECT_GE(topSpeed, 0.97f * controller.maxSpeed);
    // One step of acceleration may overshoot the limit: at an acceleration of 25, for instance,
    // that is 25 * 0.02 = 0.5.
    EXPECT_LE(topSpeed, controller.maxSpeed + controller.acceleration * kStep + 0.05f);
    EXPECT_NEAR(car.GetTransform().Forward().z, 1, 0.01f) << "it drives straight on";

    const Vector3 forwardBefore = car.GetTransform().Forward();
    engine.GetInput().PointerDown(1400, 300);
    run(1.2);
    // The two headings give a signed angle: from (0, 0, 1) to (1, 0, 0) the cross product's y is 1
    // and the dot product 0, which makes 90 degrees. A turn beyond 180 would wrap to a negative
    // angle and fail the check.
    const Vector3 forwardAfter = car.GetTransform().Forward();
    // Positive for a turn toward +x seen from above.
    const float turned =
        std::atan2(Vector3::Cross(forwardBefore, forwardAfter).y, Vector3::Dot(forwardBefore, forwardAfter)) * 180 /
        kPi;
    EXPECT_GT(turned, 60) << "a right turn of at least 60 degrees in 1.2 s at top speed";
    engine.GetInput().PointerUp();
    run(2);
    EXPECT_LT(std::fabs(body.angularVelocity().y), 0.3f) << "still spinning after the steering was released";
    EXPECT_GT(lowestUp, 0.95f) << "tipped over";
    EXPECT_TRUE(lastError.empty()) << lastError;
  }
  std::filesystem::remove_all(data);
}

// Parked on the road, a shipped vehicle stands on its wheel boxes where it was put, switched off.
TEST_P(VehicleTemplatesTest, ParkedItStandsStillOnItsWheels) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("ravelmoor-parked-" + std::to_string(::getpid()) + GetParam());
  std::filesystem::create_directories(data);
  {
    Engine engine(EngineConfig{RAVELMOOR_CONTENT_DIR, data, 1});
    engine.GetLog().SetStderrEnabled(false);
    RegisterGameTypes(engine);
    ASSERT_TRUE(engine.GetContent().LoadProject());
    std::string scene = PlainWith(GetParam());
    // Must match the end of PlainWith's text exactly, closing brace included, so that the
    // overrides land inside the car's object. If the two drift apart, find returns npos and
    // replace throws.
    const std::string placed = R"("position": [0, 0, -170]})";
    scene.replace(scene.find(placed), placed.size(),
                  R"("position": [0, 0, -170], "overrides": [{"type": "CarController", "parked": true}]})");
    ASSERT_TRUE(engine.GetWorld().LoadSceneNow("Plain", &scene));
    for (int frame = 0; frame < 100; ++frame) engine.RunFrame(kStep);
    const GameObject& car = *engine.GetWorld().Find("Car");
    EXPECT_FALSE(car.GetComponent<CarController>()->IsEnabled());
    const Vector3 at = car.GetTransform().Position();
    EXPECT_NEAR(at.y, 0, 0.02f) << "it should stand where its springs would hold it";
    EXPECT_NEAR(at.z, -170, 0.02f);
    EXPECT_LT(car.GetComponent<Rigidbody>()->velocity().Length(), 0.01f);
    EXPECT_GT(car.GetTransform().Up().y, 0.999f);
  }
  std::filesystem::remove_all(data);
}

// The same drive twice, each in a fresh engine, ends in the same place to the last bit.
TEST(VehicleDeterminismTest, TheSameDriveEndsInTheSamePlace) {
  Vector3 ends[2];
  Quaternion turns[2];
  for (int round = 0; round < 2; ++round) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() /
        ("ravelmoor-vehicle-replay-" + std::to_string(::getpid()) + "-" + std::to_string(round));
    std::filesystem::create_directories(data);
    {
      Engine engine(EngineConfig{RAVELMOOR_CONTENT_DIR, data, 1});
      engine.GetLog().SetStderrEnabled(false);
      RegisterGameTypes(engine);
      ASSERT_TRUE(engine.GetContent().LoadProject());
      const std::string scene = PlainWith("VehicleHatchling");
      ASSERT_TRUE(engine.GetWorld().LoadSceneNow("Plain", &scene));
      for (int frame = 0; frame < 400; ++frame) {
        // Presses fall on frames 50, 150, 250 and 350, by turns at x 1400 and 200, and are
        // released 40 frames later. Space goes down at frame 301, so the last press is made with
        // it held.
        if (frame % 100 == 50) engine.GetInput().PointerDown(frame % 200 == 50 ? 1400.0f : 200.0f, 300);
        if (frame % 100 == 90) engine.GetInput().PointerUp();
        engine.GetInput().SetKey("Space", frame > 300);
        engine.RunFrame(kStep);
      }
      const GameObject& car = *engine.GetWorld().Find("Car");
      ends[round] = car.GetTransform().Position();
      turns[round] = car.GetTransform().Rotation();
    }
    std::filesystem::remove_all(data);
  }
  EXPECT_EQ(ends[0], ends[1]) << ends[0].x << ", " << ends[0].z << " against " << ends[1].x << ", " << ends[1].z;
  EXPECT_EQ(turns[0], turns[1]);
  // Two cars that stood still or drove straight would also agree, so the path must have left x =
  // 0.
  EXPECT_GT(std::fabs(ends[0].x), 1) << "the drive steered";
}

INSTANTIATE_TEST_SUITE_P(Shipped, VehicleTemplatesTest,
                         ::testing::Values("VehicleTinCan", "VehicleMoorRunner", "VehicleHatchling", "VehicleBogHopper",
                                           "VehicleHeathCruiser", "VehiclePeatHauler", "VehicleGoldTor"));

}  // namespace
}  // namespace ravelmoor::testing
