/*
 * Checks how a parked vehicle waits for a driver on foot and what changes when he walks into its
 * trigger. One test loads a vehicle that is active from the start beside one switched on later,
 * and expects both to park the same way. The other steps the simulation until the driver is
 * hidden, then compares the run, the vehicle, the driver and a follower with the state they should
 * have reached within that step. It then runs on to see that the ride holds and nothing is boarded
 * twice.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/OnFootFixture.h"
#include "vehicles/CarController.h"
#include "vehicles/DriveAbleScriptHandler.h"
#include "vehicles/DummyController.h"

namespace ravelmoor::testing {
namespace {

constexpr int kDriverEntry = 2;

class BoardingTest : public OnFootFixture {
 protected:
  CarController& Car(const std::string& name) { return *Find(name).GetComponent<CarController>(); }
  // Adds up the enabled flags, so 4 gives true and 0 gives false; a sum of 1 to 3 fails the
  // expectation and also returns false.
  bool TireCollidersEnabled(const std::string& name) {
    int enabled = 0;
    for (const Ref<GameObject>& tire : Car(name).tires) enabled += tire->GetComponent<BoxCollider>()->IsEnabled();
    EXPECT_TRUE(enabled == 0 || enabled == 4) << enabled << " of the four wheel colliders are enabled";
    return enabled == 4;
  }
  void ExpectParked(const std::string& name) {
    SCOPED_TRACE(name);
    CarController& car = Car(name);
    EXPECT_TRUE(car.parked);
    EXPECT_FALSE(car.IsEnabled());
    EXPECT_FALSE(car.HasStarted());
    EXPECT_FALSE(car.engineSound->Object().IsActiveSelf());
    EXPECT_FALSE(car.skidSound->Object().IsActiveSelf());
    EXPECT_FALSE(car.driver->IsActiveSelf());
    EXPECT_TRUE(TireCollidersEnabled(name));
  }
};

TEST_F(BoardingTest, AParkedVehicleSwitchesItselfOffAndRestsOnItsWheels) {
  SelectOnly(0);
  LoadFootScene(ParkedVehicleJson("Parked", 10) + ParkedVehicleJson("LateParked", 20, false));
  ExpectParked("Parked");
  RunSeconds(1);
  // Parking must not depend on being active at load: this vehicle wakes only after the run has
  // already gone on for a second.
  Find("LateParked").SetActive(true);
  RunSeconds(1);
  ExpectParked("Parked");
  ExpectParked("LateParked");
  EXPECT_FALSE(Game().inCar) << "a parked vehicle must not tell the run that the driver sits in it";
  EXPECT_NEAR(Find("Parked").GetTransform().Position().y, 0, 0.02) << "it stands on its wheels' boxes";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BoardingTest, WalkingIntoTheTriggerBoardsTheVehicleInOneStep) {
  SelectOnly(kDriverEntry);
  LoadFootScene(ParkedVehicleJson("Parked", 6) +
                R"(, { "name": "Follower", "components": [ { "type": "PlayerFollower" } ] })");
  GameObject& driver = *Player();
  GameObject& vehicle = Find("Parked");
  CarController& car = Car("Parked");
  PlayerFollower& follower = *Find("Follower").GetComponent<PlayerFollower>();

  int steps = 0;
  // About 32 steps are expected: 3.2 units at 0.1 a step. The cap of 60 ends the loop if he misses
  // the trigger, and the assertion after it then reports where he stands.
  while (driver.IsActiveSelf() && steps < 60) {
    ASSERT_EQ(Player(), &driver);
    ASSERT_FALSE(Game().inCar);
    ASSERT_NEAR(Run().score, 0.02f * static_cast<float>(steps), 1e-4f) << "on foot the run's time runs too";
    StepOnce();
    ++steps;
  }
  ASSERT_FALSE(driver.IsActiveSelf()) << "he never boarded; he is at z " << driver.GetTransform().Position().z;
  // The trigger reaches 2.5 units out from the vehicle's middle at z 6, he 0.3 beyond his middle.
  EXPECT_NEAR(steps, (6 - 2.5 - 0.3) / (5 * 0.02), 1.5) << "boarded after " << steps << " steps";

  // Everything below happened in the step he entered the trigger, and the frame it ended.
  EXPECT_EQ(Player(), &vehicle);
  // Local zero under the vehicle is what lets code that still holds the driver track the ride, as
  // the follower does below.
  EXPECT_EQ(driver.Parent(), &vehicle);
  EXPECT_EQ(driver.GetTransform().LocalPosition(), Vector3());
  EXPECT_EQ(driver.GetTransform().LocalRotation(), Quaternion::Identity());
  EXPECT_TRUE(Game().inCar);
  EXPECT_FALSE(car.parked);
  EXPECT_TRUE(car.IsEnabled());
  EXPECT_TRUE(car.HasStarted());
  EXPECT_TRUE(car.driver->IsActiveSelf()) << "the seated driver shows";
  EXPECT_FALSE(TireCollidersEnabled("Parked"));
  EXPECT_TRUE(car.engineSound->Object().IsActiveSelf());
  EXPECT_TRUE(car.skidSound->Object().IsActiveSelf());
  EXPECT_EQ(InfoCount("Can Sit in this vehicleParked"), 1);
  EXPECT_EQ(InfoCount("Chal na yar muka na"), 1);

  // The run goes on, frame by frame, and whoever read the driver at start-up follows the vehicle.
  const float scoreAtBoarding = Run().score;
  RunFrames(1, 0.02);
  EXPECT_NEAR(Run().score - scoreAtBoarding, 0.02, 1e-5);
  // The follower keeps the driver it read at start-up, although Player() is now the vehicle. As a
  // child at local zero he moves with it even while hidden, so the gap stays near 0.
  ASSERT_EQ(follower.target.Get(), &driver);
  for (int i = 0; i < 30; ++i) {
    RunFrames(1, 0.02);
    const Vector3 gap = follower.target->GetTransform().Position() - vehicle.GetTransform().Position();
    ASSERT_LT(gap.Length(), 1e-5f) << "frame " << i << " after boarding";
  }
  EXPECT_TRUE(Game().inCar);
  EXPECT_EQ(InfoCount("Chal na yar muka na"), 1) << "a hidden driver boards nothing more";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace ravelmoor::testing
