/*
 * Drives four kinds of object into a DeepWater trigger and compares what the run loses. Each row
 * supplies the faller as scene JSON, which is appended after the water to the crash scene,
 * together with the expected death flag, shells and pooled wrecks. The explosion pool must stay
 * unused in every row.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CrashFixture.h"

namespace ravelmoor::testing {
namespace {

// Deep water beside the ground's middle: a trigger volume 10 across from x = 25, tagged as the
// shipped water is.
constexpr const char* kWater = R"(, { "name": "Water", "tag": "Breakable", "layer": "Water", "position": [30, 1, 0],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [10, 2, 40] }, { "type": "DeepWater" } ] })";

// A drivable vehicle at (20, 0, 0) facing the water, its controller off (only `parked` is read).
std::string DrivableJson(bool parked) {
  // Turning 90 degrees about y points the forward axis from +z to +x, towards the water.
  return std::string(R"(, { "name": "Faller", "tag": "Player", "layer": "Vehicle", "position": [20, 0, 0],
      "rotation": [0, 90, 0],
      "components": [ { "type": "Rigidbody", "mass": 1200 },
                      { "type": "BoxCollider", "center": [0, 0.7, 0], "size": [1.8, 1.4, 4] },
                      { "type": "CarController", "enabled": false, "parked": )") +
         (parked ? "true" : "false") + R"( },
                      { "type": "PlayerCollisionCheck", "health": 3, "destroyedModel": "CrashDestroyed" } ] })";
}

// Has a body and a collider but no vehicle component, so the water must leave it active.
constexpr const char* kCrate = R"(, { "name": "Faller", "tag": "Obstacle", "position": [20, 0, 0],
    "components": [ { "type": "Rigidbody", "mass": 40 }, { "type": "BoxCollider", "center": [0, 0.5, 0] } ] })";

struct FallCase {
  const char* name;
  std::string faller;
  bool police;
  bool lost;            // the faller is switched off
  bool endsTheRun;      // the death flag is set
  int destroyedModels;  // copies of the drivable vehicle's charred shell
  int policeWrecks;     // active in the wreck pool
};

class DeepWaterTest : public CrashFixture, public ::testing::WithParamInterface<FallCase> {
 protected:
  // Shells are recognised by name, the one that DrivableJson gives as destroyedModel.
  int DestroyedModels() {
    int count = 0;
    GetWorld().ForEachObject([&](GameObject& object) { count += object.Name() == "CrashDestroyed"; });
    return count;
  }
};

TEST_P(DeepWaterTest, WhatDrivesIntoTheWaterIsLostAsACrashLosesItWithoutAnExplosion) {
  const FallCase& row = GetParam();
  // Only a police row registers the faller with the crash scene as police; the spawner list check
  // below depends on it.
  LoadCrashScene({.police = row.police ? std::vector<std::string>{"Faller"} : std::vector<std::string>{},
                  .extraObjects = kWater + row.faller});
  // The reference stays usable after the loss, because a lost faller is switched off and not
  // destroyed.
  GameObject& faller = Find("Faller");
  // The water begins at x = 30 - 5 = 25 and a drivable vehicle's nose starts at 20 + 2 = 22, so it
  // has 3 units to cover.
  DriveInto(faller, {12, 0, 0});

  EXPECT_EQ(!faller.IsActiveSelf(), row.lost) << "at x " << faller.GetTransform().Position().x;
  EXPECT_EQ(Game().dead, row.endsTheRun);
  EXPECT_EQ(DestroyedModels(), row.destroyedModels);
  EXPECT_EQ(ActiveCount(Pools().burnedPoliceCars), row.policeWrecks);
  EXPECT_EQ(ActiveCount(Pools().booms), 0) << "nothing burns under water";
  if (row.police) {
    EXPECT_FALSE(InSpawnerList(faller)) << "its quota slot is free again";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Fallers, DeepWaterTest,
                         ::testing::Values(FallCase{"TheDrivenVehicle", DrivableJson(false), false, true, true, 1, 0},
                                           FallCase{"AParkedVehicle", DrivableJson(true), false, true, false, 1, 0},
                                           FallCase{"APoliceCar", PoliceJson("Faller", 20, 0, "Car", 90), true, true,
                                                    false, 0, 1},
                                           FallCase{"ALooseCrate", kCrate, false, false, false, 0, 0}),
                         [](const ::testing::TestParamInfo<FallCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelmoor::testing
