/*
 * Checks the driving physics of CarController and RaycastVehicle against figures worked out by
 * hand: spring height, drive, steering, grip, skid effects, engine pitch, pause, parking and
 * backing off a wall. Most tests load a drivable scene with one TestVehicle, let it settle for
 * some steps, force an exact velocity with Level and compare the state after one further step.
 * Steering and keys are read at the next frame, so input is set before the step that should feel
 * it. The scene and the Car objects are looked up afresh by name, and each Load replaces the
 * vehicle of the pass before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailEmitter.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestVehicle.h"
#include "vehicles/CarController.h"
#include "vehicles/RaycastVehicle.h"

namespace ravelmoor::testing {
namespace {

// The length of one frame in seconds. A check after a single step expects a rate times this, for
// instance an acceleration of 10 would add 0.2 to the speed.
constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;

class CarControllerPhysicsTest : public EngineFixture {
 protected:
  CarControllerPhysicsTest() { RegisterTestVehicleTypes(GetEngine()); }

  // extraObjects is pasted in front of the vehicle's JSON, so each object in it must end with a
  // comma. A failed assertion here returns from Load only, not from the calling test.
  void Load(const TestVehicle& vehicle, const std::string& extraObjects = "") {
    ASSERT_TRUE(LoadScene(DrivingScene(extraObjects + vehicle.Json()))) << (errors.empty() ? "" : errors.back());
  }
  CarController& Car() { return *Find("Car").GetComponent<CarController>(); }
  Rigidbody& Body() { return *Find("Car").GetComponent<Rigidbody>(); }
  // Reads one front mount point, which stands for all four only while the vehicle is level.
  float MountHeight() { return Find("Car/RayFL").GetTransform().Position().y; }
  void Step(int steps = 1) { RunFrames(steps, kStep); }
  // Holds the pointer on the right (+1) or left (−1) half, or lets go (0); read at the next frame.
  void Steer(int direction) {
    // The pointer stays down until Steer(0), so one call holds the direction over any number of
    // steps.
    Input& input = GetEngine().GetInput();
    if (direction == 0) {
      input.PointerUp();
    } else {
      input.PointerDown(direction > 0 ? 1400.0f : 200.0f, 300.0f);
    }
  }
  // Level and still, exactly, so that the vehicle's own axes are the world's before the next step.
  void Level(Vector3 velocity) {
    // The position is left as it was, so a settled vehicle keeps its height and its wheels stay on
    // the ground.
    Body().MoveRotation(Quaternion::Identity());
    Body().SetAngularVelocity({0, 0, 0});
    Body().SetVelocity(velocity);
  }
};

struct SettleCase {
  float mass;
  float springStiffness;
  float springTravel;
};

TEST_F(CarControllerPhysicsTest, SettlesWhereItsSpringsCarryItsWeight) {
  const SettleCase cases[] = {{1000, 20000, 0.3f}, {1800, 30000, 0.25f}, {700, 9000, 0.4f}};
  for (const SettleCase& c : cases) {
    TestVehicle vehicle;
    vehicle.mass = c.mass;
    vehicle.springStiffness = c.springStiffness;
    vehicle.springTravel = c.springTravel;
    // Test mode leaves out the drive, so the vehicle stays in place and only the springs and its
    // weight decide the height.
    vehicle.testMode = true;
    Load(vehicle);
    Step(200);
    // Each of the four springs bears a quarter of the weight, and the stiffness is the force at a
    // compression of 1, which is one full travel. For the first case that is 9810 / 80000 =
    // 0.1226, and times a travel of 0.3 the mount sinks about 0.037 below its rest height.
    const float compression = c.mass * kGravity / (4 * c.springStiffness);
    const float expected = vehicle.restLength - compression * c.springTravel + vehicle.wheelRadius;
    EXPECT_NEAR(MountHeight(), expected, 0.005f) << "mass " << c.mass << ", stiffness " << c.springStiffness;
    EXPECT_NEAR(Body().velocity().y, 0, 0.01f) << "still bouncing, mass " << c.mass;
    // The wheel centres sit one radius above the ground (the ray meets the box a few thousandths
    // above its face: the physics' collision margin).
    EXPECT_NEAR(Find("Car/WheelRL").GetTransform().Position().y, vehicle.wheelRadius, 0.005f);
    EXPECT_NEAR(Find("Car/PivotFR/WheelFR").GetTransform().Position().y, vehicle.wheelRadius, 0.005f);
  }
}

TEST_F(CarControllerPhysicsTest, CompressionRunsFromMinusOneAtTheRayEndToItsMostAtTheMount) {
  // Both functions under test are handed the settings and the hit distance directly, so a bare
  // controller without a scene is enough.
  CarController car;
  car.restLength = 0.4f;
  car.springTravel = 0.3f;
  car.wheelRadius = 0.35f;
  car.springStiffness = 20000;
  car.damperStiffness = 2500;
  // The ray is 0.4 + 0.3 + 0.35 = 1.05 long. Compression is the rest length plus the radius, less
  // the hit distance, over the travel: (0.75 - 1.05) / 0.3 = -1 at the end and 0.75 / 0.3 = 2.5 at
  // the mount.
  const float rayLength = car.restLength + car.springTravel + car.wheelRadius;
  struct Case {
    const char* where;
    float hitDistance;
    float compression;
  };
  const Case cases[] = {
      {"at the end of the ray", rayLength, -1},
      {"at the mount point", 0, (car.restLength + car.wheelRadius) / car.springTravel},
      {"at rest length", car.restLength + car.wheelRadius, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(RaycastVehicle::Compression(car, c.hitDistance), c.compression, 1e-5f) << c.where;
    // The damper resists the mount moving up (positive spring velocity) and the result is not limited.
    EXPECT_NEAR(RaycastVehicle::SpringForce(car, c.hitDistance, 2), 20000 * c.compression - 5000, 0.5f) << c.where;
  }
}

TEST_F(CarControllerPhysicsTest, OneWheelDownNeitherDrivesNorTurnsNorGrips) {
  // Floating without gravity above two pillars, one under each front mount point; the first case
  // keeps only the left one.
  const std::string pillars[] = {
      R"({"name": "PillarL", "layer": "Drivable", "position": [-0.9, 4, 1.4], "components": [{"type": "BoxCollider", "size": [0.3, 1, 0.3]}]},)",
      R"({"name": "PillarR", "layer": "Drivable", "position": [0.9, 4, 1.4], "components": [{"type": "BoxCollider", "size": [0.3, 1, 0.3]}]},)"};
  for (const bool bothFrontWheels : {false, true}) {
    TestVehicle vehicle;
    // Without gravity the vehicle hovers over the pillars, whose tops are at 4 + 0.5 = 4.5, and
    // without angular drag the turn after one step is exactly the steering's share.
    vehicle.useGravity = false;
    vehicle.height = 5.2f;
    vehicle.angularDrag = 0;
    Load(vehicle, pillars[0] + (bothFrontWheels ? pillars[1] : ""));
    Steer(1);
    Step(2);
    // The steering has been read by now, so the next step starts from a known 3 sideways and 5
    // forward with the pointer still held right.
    Level({3, 0, 5});
    Step();
    // Two wheels down count as grounded and one does not, although its own entry in
    // wheelsIsGrounded is set.
    EXPECT_EQ(Car().isGrounded, bothFrontWheels);
    const Vector3 velocity = Body().velocity();
    if (bothFrontWheels) {
      EXPECT_NEAR(velocity.z, 5 + vehicle.acceleration * kStep, 1e-3f) << "drive";
      // Grip takes away a share of the sideways speed itself, so the loss is in proportion to the
      // 3 it started with.
      EXPECT_NEAR(velocity.x, 3 - 3 * vehicle.dragCoefficient * kStep, 1e-3f) << "sideways grip";
      EXPECT_NEAR(Body().angularVelocity().y, vehicle.steerStrength * kStep, 1e-3f) << "turn";
    } else {
      EXPECT_EQ(Car().wheelsIsGrounded[0], 1);
      EXPECT_NEAR(velocity.z, 5, 1e-4f) << "no drive with one wheel down";
      EXPECT_NEAR(velocity.x, 3, 1e-4f) << "no sideways grip with one wheel down";
      EXPECT_NEAR(Body().angularVelocity().y, 0, 1e-3f) << "no turn with one wheel down";
      EXPECT_GT(velocity.y, 0) << "the one spring still pushes";
    }
  }
}

TEST_F(CarControllerPhysicsTest, TheDriveStopsAtMaxSpeedAndTheVehicleCoasts) {
  TestVehicle vehicle;
  Load(vehicle);
  // Lets the vehicle settle on its wheels first, so that the next step measures the drive alone.
  Step(30);
  float before = Car().CurrentCarVelocity().z;
  Step();
  EXPECT_NEAR(Car().CurrentCarVelocity().z - before, vehicle.acceleration * kStep, 0.01f) << "full throttle";
  float fastest = 0;
  // The peak is kept because the speed at the last step need not be the highest one reached.
  for (int i = 0; i < 200; ++i) {
    Step();
    fastest = std::max(fastest, Car().CurrentCarVelocity().z);
  }
  EXPECT_GE(fastest, vehicle.maxSpeed);
  // The drive is decided from the speed before the step, so a push that starts just under maxSpeed
  // may overshoot by one step of acceleration, but no further.
  EXPECT_LE(fastest, vehicle.maxSpeed + vehicle.acceleration * kStep + 0.01f) << "pushed on past maxSpeed";
  // Just above maxSpeed, the drive adds nothing: only the (zero) body drag acts.
  Level({0, 0, vehicle.maxSpeed + 0.5f});
  Step();
  EXPECT_NEAR(Body().velocity().z, vehicle.maxSpeed + 0.5f, 1e-3f);
  Level({0, 0, vehicle.maxSpeed});
  Step();
  EXPECT_NEAR(Body().velocity().z, vehicle.maxSpeed, 1e-3f) << "at maxSpeed exactly the drive stops too";
}

TEST_F(CarControllerPhysicsTest, SteeringRightTurnsTheNoseRightGoingForwardsAndLeftGoingBackwards) {
  struct Case {
    float forwardSpeed;
    float turnSign;
  };
  const Case cases[] = {{8, 1}, {-8, -1}, {0, 1}};  // a ratio of exactly 0 counts as forwards
  for (const Case& c : cases) {
    TestVehicle vehicle;
    // Angular drag would take a part of the single step's turn and blur the comparison.
    vehicle.angularDrag = 0;
    Load(vehicle);
    Step(60);
    Steer(1);
    // This step only gets the pointer read; Level then wipes out the turn it caused, and the step
    // after that is the one measured.
    Step();
    Level({0, 0, c.forwardSpeed});
    Step();
    EXPECT_NEAR(Body().angularVelocity().y, c.turnSign * vehicle.steerStrength * kStep, 1e-3f)
        << "forward speed " << c.forwardSpeed;
  }
  // Seen from above: heading forward, the nose swings toward +x.
  TestVehicle vehicle;
  Load(vehicle);
  Steer(0);
  Step(60);
  Steer(1);
  Step(20);
  EXPECT_GT(Find("Car").GetTransform().Forward().x, 0.2f);
}

// Driven square into a wall, a vehicle that turns nothing at rest cannot steer out; held
// "Brake" backs it off, and steering while it backs swings its nose away from the wall.
TEST_F(CarControllerPhysicsTest, AVehicleDrivenIntoAWallIsFreedByBackingOffWithTheBrake) {
  TestVehicle vehicle;
  // The curve gives no turn at a speed ratio of 0 and full turn from 0.2, which is what leaves a
  // vehicle held at the wall unable to steer away.
  vehicle.turningCurve = "[[0, 0], [0.2, 1], [1, 0.85]]";
  // The wall is 1 deep around z = 12, so its near face stands at 11.5, square across the vehicle's
  // path.
  Load(vehicle, R"({"name": "Wall", "position": [0, 1, 12],
    "components": [{"type": "BoxCollider", "size": [40, 2, 1]}]},)");
  Input& input = GetEngine().GetInput();
  Step(200);
  const Vector3 pinned = Find("Car").GetTransform().Position();
  // These two are preconditions: unless the vehicle is up against the wall and nearly still, the
  // steering checks below would prove nothing.
  ASSERT_GT(pinned.z, 8) << "the vehicle never reached the wall";
  ASSERT_LT(Body().velocity().Length(), 0.5f) << "not held against the wall";
  for (const int steer : {1, -1}) {
    Steer(steer);
    Step(200);
    const Vector3 at = Find("Car").GetTransform().Position();
    EXPECT_LT(Vector3::Distance(at, pinned), 0.5f) << "steering " << steer << " alone moved it";
    EXPECT_GT(Find("Car").GetTransform().Forward().z, 0.98f) << "steering " << steer << " alone turned it";
  }
  // Backing off with the wheel to the left swings the nose right, as a player would until it
  // points along the wall; then it drives away.
  Steer(-1);
  // The brake goes down while the vehicle is nearly at rest, which is the state in which it backs
  // off instead of sliding.
  input.SetKey("Space", true);
  bool backedOff = false;
  // Forward z is the cosine of the angle from the starting heading, so 0.5 means the nose has
  // swung 60 degrees. The limit of 150 steps ends the loop after 3 s if it does not get there.
  for (int i = 0; i < 150 && Find("Car").GetTransform().Forward().z > 0.5f; ++i) {
    Step();
    backedOff |= Car().CurrentCarVelocity().z < -1;
    // The reverse speed is capped at a share of maxSpeed, again with room for one step of
    // overshoot.
    EXPECT_LE(-Car().CurrentCarVelocity().z,
              vehicle.maxSpeed * CarController::kBackOffShare + vehicle.acceleration * kStep + 0.01f);
  }
  EXPECT_TRUE(backedOff) << "the brake at rest did not back it off";
  EXPECT_LE(Find("Car").GetTransform().Forward().z, 0.5f) << "its nose never came away from the wall";
  input.SetKey("Space", false);
  Steer(0);
  // The 100 steps are 2 s of driving with both controls released, enough to get well clear of the
  // wall.
  Step(100);
  const Transform& freed = Find("Car").GetTransform();
  EXPECT_GT(Vector3::Distance(freed.Position(), pinned), 10) << "still at the wall";
  EXPECT_GT(Car().CurrentCarVelocity().z, 5) << "not driving forward again";
  EXPECT_FALSE(Car().BackingOff());
}

// The brake at speed only slides: it never backs a moving vehicle off.
TEST_F(CarControllerPhysicsTest, TheBrakeAtSpeedNeverBacksTheVehicleOff) {
  TestVehicle vehicle;
  Load(vehicle);
  Step(60);
  GetEngine().GetInput().SetKey("Space", true);
  // The brake is already held when the speed is set, so the first step sees it at a forward speed
  // of 6, not at rest.
  Level({0, 0, 6});
  Step(50);
  EXPECT_FALSE(Car().BackingOff());
  EXPECT_GT(Car().CurrentCarVelocity().z, 6) << "the drive still pushes forward while braking at speed";
}

TEST_F(CarControllerPhysicsTest, SidewaysGripRemovesItsShareOfTheSidewaysSpeedAndLessWithTheBrake) {
  for (const bool brake : {false, true}) {
    TestVehicle vehicle;
    Load(vehicle);
    Step(60);
    GetEngine().GetInput().SetKey("Space", brake);
    // All the motion is sideways, so after one step the change in x is the grip's doing and
    // nothing else's.
    Level({4, 0, 0});
    Step();
    const float coefficient = brake ? vehicle.brakingDragCoefficient : vehicle.dragCoefficient;
    EXPECT_NEAR(Body().velocity().x, 4 - 4 * coefficient * kStep, 1e-3f) << (brake ? "braking" : "gripping");
    EXPECT_NEAR(Body().angularVelocity().y, 0, 1e-4f) << "the grip acts at the centre of mass";
  }
}

TEST_F(CarControllerPhysicsTest, SkidEffectsRunOnlyWhenSlidingFasterThanTheLimitGoingForwardsOnTheGround) {
  struct Case {
    const char* what;
    Vector3 velocity;
    bool airborne;
    bool skids;
  };
  // The limit is 10 and must be exceeded: 10.5 skids to either side, exactly 10 does not. The last
  // two cases slide at 12, well over it, and fail only on direction or on ground contact.
  const Case cases[] = {
      {"sliding forwards", {10.5f, 0, 5}, false, true},   {"sliding the other way", {-10.5f, 0, 5}, false, true},
      {"exactly at the limit", {10, 0, 5}, false, false}, {"below the limit", {6, 0, 5}, false, false},
      {"rolling backwards", {12, 0, -5}, false, false},   {"airborne", {12, 0, 5}, true, false},
  };
  for (const Case& c : cases) {
    TestVehicle vehicle;
    Load(vehicle);
    Step(60);
    // At a height of 30 the wheel rays no longer reach the ground.
    if (c.airborne) Body().MovePosition({0, 30, 0});
    Level(c.velocity);
    Step();
    for (const char* mark : {"Car/MarkL", "Car/MarkR"}) {
      EXPECT_EQ(Find(mark).GetComponent<TrailEmitter>()->emitting, c.skids) << c.what << ": " << mark;
    }
    for (const char* smoke : {"Car/SmokeL", "Car/SmokeR"}) {
      EXPECT_EQ(Find(smoke).GetComponent<ParticleEmitter>()->IsPlaying(), c.skids) << c.what << ": " << smoke;
    }
    // The skid sound is switched through its mute flag, so that flag is checked here and not
    // whether it plays.
    EXPECT_EQ(Find("Car/Skid").GetComponent<AudioSource>()->mute, !c.skids) << c.what;
  }
}

TEST_F(CarControllerPhysicsTest, EnginePitchRisesWithSpeedUpToMaxPitch) {
  struct Case {
    float forwardSpeed;
    float pitch;  // minPitch 0.5, maxPitch 2.5, maxSpeed 20
  };
  // The pitch is 0.5 plus the unsigned share of maxSpeed times 2, with the share held at 1: 10 /
  // 20 gives 1.5, 30 still gives 2.5, and reversing sounds like going forward.
  const Case cases[] = {{0, 0.5f}, {10, 1.5f}, {20, 2.5f}, {30, 2.5f}, {-10, 1.5f}, {-30, 2.5f}};
  TestVehicle vehicle;
  vehicle.useGravity = false;
  vehicle.height = 20;  // clear of the ground: no forces change the set speed
  Load(vehicle);
  Step();
  for (const Case& c : cases) {
    Level({0, 0, c.forwardSpeed});
    Step();
    EXPECT_NEAR(Find("Car/Engine").GetComponent<AudioSource>()->pitch, c.pitch, 1e-4f) << "speed " << c.forwardSpeed;
  }
}

TEST_F(CarControllerPhysicsTest, PauseFreezesTheBodyAndMutesBothSounds) {
  TestVehicle vehicle;
  Load(vehicle);
  Step(40);
  AudioSource& engine = *Find("Car/Engine").GetComponent<AudioSource>();
  AudioSource& skid = *Find("Car/Skid").GetComponent<AudioSource>();
  // Driving straight leaves the skid sound muted already; turning it on by hand makes the later
  // check show that the pause mutes it.
  skid.mute = false;
  GameManager::instance->paused = true;
  Step();
  // The place is taken after the first paused step, since that is the frame in which the pause is
  // noticed and the body frozen.
  const Vector3 frozenAt = Find("Car").GetTransform().Position();
  Step(20);
  EXPECT_TRUE(Body().isKinematic);
  EXPECT_TRUE(engine.mute);
  EXPECT_TRUE(skid.mute);
  const Vector3 now = Find("Car").GetTransform().Position();
  EXPECT_NEAR((now - frozenAt).Length(), 0, 1e-4f) << "moved while paused to z " << now.z;

  GameManager::instance->paused = false;
  Step();
  EXPECT_FALSE(Body().isKinematic);
  EXPECT_FALSE(engine.mute) << "the engine comes back with the game";
  EXPECT_TRUE(skid.mute) << "the skid sound follows the sliding, and it is not sliding";
  // One step of acceleration and no more: the speed from before the pause is not given back.
  EXPECT_NEAR(Body().velocity().z, vehicle.acceleration * kStep, 1e-3f) << "drives on from a standstill";
}

TEST_F(CarControllerPhysicsTest, TestModeFloatsOnItsSpringsEvenWhilePaused) {
  TestVehicle vehicle;
  vehicle.testMode = true;
  Load(vehicle);
  GameManager::instance->paused = true;
  Step(150);
  EXPECT_FALSE(Body().isKinematic);
  EXPECT_NEAR(Find("Car").GetTransform().Position().z, 0, 0.01f) << "no drive in test mode";
  // 80000 is four springs of 20000, so the compression is 9810 / 80000 = 0.1226 of the travel, the
  // same balance as in the settling test.
  EXPECT_NEAR(MountHeight(), vehicle.restLength - 1000 * kGravity / 80000 * vehicle.springTravel + vehicle.wheelRadius,
              0.003f);
  EXPECT_FALSE(Find("Car/Engine").GetComponent<AudioSource>()->mute);
}

TEST_F(CarControllerPhysicsTest, AParkedVehicleStandsOnItsWheelBoxesSilentAndDriverless) {
  TestVehicle vehicle;
  vehicle.parked = true;
  Load(vehicle);
  Step(100);
  EXPECT_FALSE(Car().IsEnabled());
  EXPECT_FALSE(GameManager::instance->inCar) << "only a driven vehicle's start-up seats the driver";
  EXPECT_FALSE(Find("Car/Engine").IsActiveSelf());
  EXPECT_FALSE(Find("Car/Skid").IsActiveSelf());
  EXPECT_FALSE(Find("Car/Body/Driver").IsActiveSelf());
  EXPECT_TRUE(Find("Car/WheelRL").GetComponent<BoxCollider>()->IsEnabled());
  EXPECT_GT(MountHeight(), 0.2f) << "resting on its wheels' boxes, not on its belly";
  EXPECT_NEAR(Find("Car").GetTransform().Position().z, 0, 0.1f) << "stands where it was put";

  // Boarding: the flag clears, the sounds come on, the component is enabled.
  Car().parked = false;
  Find("Car/Engine").SetActive(true);
  Find("Car/Skid").SetActive(true);
  // Enabling comes last, so that the start-up it sets off finds the flag cleared and the sounds
  // active; it then seats the driver and turns off the wheel boxes.
  Car().SetEnabled(true);
  Step(30);
  EXPECT_TRUE(GameManager::instance->inCar);
  EXPECT_TRUE(Find("Car/Body/Driver").IsActiveSelf());
  EXPECT_FALSE(Find("Car/WheelRL").GetComponent<BoxCollider>()->IsEnabled());
  EXPECT_GT(Car().CurrentCarVelocity().z, 3) << "driving";
}

TEST_F(CarControllerPhysicsTest, AMinimumPitchOutsideItsRangeFailsTheLoad) {
  TestVehicle vehicle;
  std::string json = DrivingScene(vehicle.Json());
  // 15 is the length of the text searched for, quotes included. It must match the vehicle's JSON
  // exactly, because replace throws std::out_of_range when find returns npos.
  json.replace(json.find("\"minPitch\": 0.5"), 15, "\"minPitch\": 1.5");
  EXPECT_FALSE(LoadScene(json));
  ASSERT_FALSE(errors.empty());
  // The message has to name both the field and its allowed range, so that the author of a scene
  // can find the wrong value.
  EXPECT_NE(errors.back().find("minPitch"), std::string::npos) << errors.back();
  EXPECT_NE(errors.back().find("0 to 1"), std::string::npos) << errors.back();
}

}  // namespace
}  // namespace ravelmoor::testing

namespace ravelmoor::testing {
namespace {

// A spring without travel has no compression scale: the vehicle says so and drops onto its body
// instead of feeding an unbounded force to the physics.
TEST_F(CarControllerPhysicsTest, ASpringWithoutTravelPushesNothingAndSaysWhy) {
  TestVehicle vehicle;
  vehicle.springTravel = 0;
  Load(vehicle);
  Step(50);
  // One error after 50 steps means the fault is reported once, not at each step.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("springTravel must be above 0"), std::string::npos) << errors.front();
  const Vector3 at = Find("Car").GetTransform().Position();
  // Compression divides by the travel, so a travel of 0 carried into the force would show here as
  // an infinite or undefined height or speed.
  EXPECT_TRUE(std::isfinite(at.y) && std::isfinite(Body().velocity().y)) << at.y;
  EXPECT_LT(std::fabs(Body().velocity().y), 0.5f) << "it came to rest on its own collider";
}

}  // namespace
}  // namespace ravelmoor::testing
