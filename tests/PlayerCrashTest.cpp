/*
 * Checks how contacts and falls wear down or destroy a vehicle, and what that leaves in the world:
 * its health, its front barrier, explosions from the pool, a destroyed model and the game's `dead`
 * flag. Tests join JSON for vehicles and obstacles into a scene, then mostly hand contacts
 * straight to the vehicle's collision check and read the results at once. The ramming and falling
 * tests run the simulation instead. Damage, explosions and models add up within a scene, so
 * table-driven tests load a new one for each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crashes/PlayerCollisionCheck.h"
#include "tests/support/CrashFixture.h"

namespace ravelmoor::testing {
namespace {

// A drivable vehicle (comma-led) at (x, 0, 0) turned 90° to face +x, with its crash handling,
// its controller (switched off: only its `parked` and `frontBarrier` are read) and, if asked, a
// front barrier.
std::string VehicleJson(const std::string& name, float x, int health, bool barrier, bool parked = false,
                        const std::string& destroyedModel = "CrashDestroyed") {
  std::string json = R"(, { "name": "NAME", "tag": "Player", "layer": "Vehicle", "position": [X, 0, 0],
      "rotation": [0, 90, 0],
      "components": [ { "type": "Rigidbody", "mass": 1200 },
                      { "type": "BoxCollider", "center": [0, 0.7, 0], "size": [1.8, 1.4, 4] },
                      { "type": "CarController", "enabled": false, "parked": PARKED BARRIER_REF },
                      { "type": "PlayerCollisionCheck", "health": HEALTH MODEL } ],
      "children": [ BARRIER ] })";
  // The order matters. BARRIER_REF goes before BARRIER, which is its prefix and would otherwise
  // eat into it, and before NAME, because its own text contains NAME. Matching is by case, so
  // "FrontBarrier" is left alone, but a vehicle or model name must not contain a capital X or
  // another key still to be filled.
  const std::pair<std::string, std::string> fills[] = {
      {"BARRIER_REF", barrier ? R"(, "frontBarrier": "NAME/FrontBarrier")" : ""},
      {"BARRIER", barrier ? R"({ "name": "FrontBarrier", "position": [0, 0.8, 2.4] })" : ""},
      {"MODEL", destroyedModel.empty() ? "" : R"(, "destroyedModel": ")" + destroyedModel + "\""},
      {"NAME", name},
      {"X", std::to_string(x)},
      {"HEALTH", std::to_string(health)},
      {"PARKED", parked ? "true" : "false"}};
  for (const auto& [key, value] : fills) {
    // The search resumes after the inserted text, so a value that contains its own key cannot loop
    // for ever.
    for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + value.size()))
      json.replace(at, key.size(), value);
  }
  return json;
}

class PlayerCrashTest : public CrashFixture {
 protected:
  // Also works on a destroyed vehicle, which is switched off but can still be found; the object
  // must carry the component, as the result is dereferenced unchecked.
  PlayerCollisionCheck& Check(std::string_view vehicle) { return *Find(vehicle).GetComponent<PlayerCollisionCheck>(); }
  // A contact report from an object with this tag, as the physics sends one.
  void HitBy(std::string_view vehicle, std::string_view otherPath) {
    // Only `other` is filled in, and no physics step runs, so the effects can be read as soon as
    // the call returns.
    Contact contact;
    contact.other = &Find(otherPath);
    Check(vehicle).OnContactBegin(contact);
  }
  // Counts by name, so it sees only models made from VehicleJson's default `destroyedModel`.
  int DestroyedModels() {
    int count = 0;
    GetWorld().ForEachObject([&](GameObject& object) { count += object.Name() == "CrashDestroyed"; });
    return count;
  }
  // Tagged objects to crash into, out of everyone's way.
  static std::string Others() {
    return BlockJson("Police", "Enemy", 50, 50) + BlockJson("OtherCar", "Player", 60, 50) +
           BlockJson("Drum", "BlastObstacle", 70, 50, true) + BlockJson("Light", "StreetLight", 80, 50, true) +
           BlockJson("Bin", "Obstacle", 90, 50);
  }
};

// What must hold after one hit; `explosions` is a running total, since no frame runs between hits
// to end the earlier ones.
struct HitStep {
  int health;
  bool barrierShown;
  bool destroyed;
  int explosions;  // active after this hit
};

struct HealthCase {
  const char* name;
  int health;
  bool barrier;
  std::vector<HitStep> afterEachPoliceHit;
};

TEST_F(PlayerCrashTest, PoliceHitsWearTheVehicleDown) {
  // A hit takes its point first and the result decides: at 1 a barrier bursts with an explosion,
  // at 0 or below the vehicle goes with another. From 3 with a barrier that gives 2, 1 (one
  // explosion), 0 (two); without a barrier, reaching 1 shows nothing. A vehicle left at 0 drops to
  // -1 and is still destroyed, so the test cannot be for exactly 0.
  const HealthCase cases[] = {
      {"3 with a barrier", 3, true, {{2, true, false, 0}, {1, false, false, 1}, {0, false, true, 2}}},
      {"2 with a barrier", 2, true, {{1, false, false, 1}, {0, false, true, 2}}},
      {"2 without a barrier", 2, false, {{1, false, false, 0}, {0, false, true, 1}}},
      {"left at 0", 0, false, {{-1, false, true, 1}}},
  };
  for (const HealthCase& row : cases) {
    SCOPED_TRACE(row.name);
    LoadCrashScene({.extraObjects = VehicleJson("Car", 0, row.health, row.barrier) + Others()});
    int hit = 0;
    for (const HitStep& expected : row.afterEachPoliceHit) {
      SCOPED_TRACE("after police hit " + std::to_string(++hit));
      HitBy("Car", "Police");
      EXPECT_EQ(Check("Car").health, expected.health);
      // Without a barrier there is no such object to find, and the row's `barrierShown` is a mere
      // filler.
      if (row.barrier) {
        EXPECT_EQ(Find("Car/FrontBarrier").IsActiveSelf(), expected.barrierShown);
      }
      EXPECT_EQ(!Find("Car").IsActiveSelf(), expected.destroyed);
      EXPECT_EQ(Game().dead, expected.destroyed);
      EXPECT_EQ(ActiveCount(Pools().booms), expected.explosions);
    }
    // Each row ends in destruction, and the hits before it must not have left a model.
    EXPECT_EQ(DestroyedModels(), 1);
    Game().dead = false;
  }
}

TEST_F(PlayerCrashTest, TheBarrierBurstsWhereTheBarrierIs) {
  // Health 2 makes the first hit the one that bursts the barrier.
  LoadCrashScene({.extraObjects = VehicleJson("Car", 0, 2, true) + Others()});
  const Transform& barrier = Find("Car/FrontBarrier").GetTransform();
  const Vector3 at = barrier.Position();
  HitBy("Car", "Police");
  const Transform& boom = FirstActive(Pools().booms)->GetTransform();
  EXPECT_LT(Vector3::Distance(boom.Position(), at), 1e-4f);
  EXPECT_LT(Quaternion::Angle(boom.Rotation(), barrier.Rotation()), 0.01f);
  // The 90° turn carries the barrier's local +z offset of 2.4 onto world +x, so an explosion
  // placed at the vehicle's own origin would fail the distance check above.
  EXPECT_NEAR(at.x, 2.4f, 1e-4f) << "the barrier sits ahead of the turned vehicle";
}

// Drums and street lights destroy outright and leave health at 3, another player vehicle or a
// police car costs one point, and a plain obstacle is only logged.
struct TagCase {
  const char* other;
  int healthAfter;  // from 3
  bool destroyed;
  bool logged;  // "Car Hit the Obstacle"
};

TEST_F(PlayerCrashTest, WhatTheOtherObjectsTagDecides) {
  const TagCase cases[] = {
      {"Drum", 3, true, false}, {"Light", 3, true, false},   {"OtherCar", 2, false, false},
      {"Bin", 3, false, true},  {"Police", 2, false, false},
  };
  for (const TagCase& row : cases) {
    SCOPED_TRACE(row.other);
    // Otherwise the message logged in the "Bin" row would be counted again in the "Police" row
    // after it.
    infos.clear();
    LoadCrashScene({.extraObjects = VehicleJson("Car", 0, 3, false) + Others()});
    const Vector3 where = Find("Car").GetTransform().Position();
    HitBy("Car", row.other);
    EXPECT_EQ(Check("Car").health, row.healthAfter);
    EXPECT_EQ(!Find("Car").IsActiveSelf(), row.destroyed);
    EXPECT_EQ(Game().dead, row.destroyed);
    EXPECT_EQ(DestroyedModels(), row.destroyed ? 1 : 0);
    EXPECT_EQ(InfoCount("Car Hit the Obstacle"), row.logged ? 1 : 0);
    if (row.destroyed) {
      // Upright, 1.5 above the vehicle, whatever the pool copy's own rotation.
      const Transform& boom = FirstActive(Pools().booms)->GetTransform();
      EXPECT_LT(Vector3::Distance(boom.Position(), where + Vector3(0, 1.5f, 0)), 1e-4f);
      EXPECT_LT(Quaternion::Angle(boom.Rotation(), Quaternion::Identity()), 0.01f);
    }
    // The light stands in every row's scene, so this also checks that it stays fixed unless it is
    // the thing hit; then it is released to the physics.
    const Rigidbody& light = *Find("Light").GetComponent<Rigidbody>();
    EXPECT_EQ(light.isKinematic, std::string(row.other) != "Light");
    Game().dead = false;
  }
}

TEST_F(PlayerCrashTest, TheDestroyedModelTakesTheVehiclesPlaceOnce) {
  LoadCrashScene({.extraObjects = VehicleJson("Car", 0, 3, false) + Others()});
  const Transform& vehicle = Find("Car").GetTransform();
  // Two destroying contacts reported in the same step.
  HitBy("Car", "Drum");
  // This reaches a vehicle already switched off by the drum, and must not make a second model.
  HitBy("Car", "Light");
  ASSERT_EQ(DestroyedModels(), 1);
  GameObject* model = nullptr;
  GetWorld().ForEachObject([&](GameObject& object) {
    if (object.Name() == "CrashDestroyed") model = &object;
  });
  EXPECT_LT(Vector3::Distance(model->GetTransform().Position(), vehicle.Position()), 1e-4f);
  EXPECT_LT(Quaternion::Angle(model->GetTransform().Rotation(), vehicle.Rotation()), 0.01f);
  // As a child of the switched-off vehicle the model would be inactive too, so it has to stand on
  // its own.
  EXPECT_EQ(model->Parent(), nullptr);
  EXPECT_TRUE(Game().dead);
}

TEST_F(PlayerCrashTest, AParkedVehicleDestroyedLeavesTheRunGoing) {
  // Health 1 makes a single police hit fatal; model and explosion appear as for a driven vehicle,
  // and only `dead` differs.
  LoadCrashScene({.extraObjects = VehicleJson("Parked", 0, 1, false, true) + Others()});
  HitBy("Parked", "Police");
  EXPECT_FALSE(Find("Parked").IsActiveSelf());
  EXPECT_EQ(DestroyedModels(), 1);
  EXPECT_EQ(ActiveCount(Pools().booms), 1);
  EXPECT_FALSE(Game().dead);
}

TEST_F(PlayerCrashTest, WithoutADestroyedModelOrAFreeExplosionTheVehicleIsStillDestroyed) {
  // The empty model name leaves the key out of the JSON, and a pool of 0 copies has no explosion
  // to lend.
  LoadCrashScene({.extraObjects = VehicleJson("Car", 0, 0, false, false, "") +
                                  VehicleJson("Other", 20, 0, false, false, "") + Others(),
                  .pools = R"({ "objectName": "Boom", "poolAmount": 0, "objectTemplate": "CrashBoom" })"});
  HitBy("Car", "Drum");
  HitBy("Other", "Drum");
  EXPECT_FALSE(Find("Car").IsActiveSelf());
  EXPECT_FALSE(Find("Other").IsActiveSelf());
  EXPECT_TRUE(Game().dead);
  // Two vehicles lack both things, yet each warning is expected once, not once per vehicle.
  EXPECT_EQ(WarningsContaining("destroyedModel is not set"), 1);
  EXPECT_EQ(WarningsContaining("no free explosion"), 1);
}

// Both sides of one contact: the police car blows up, the driven vehicle loses a point.
TEST_F(PlayerCrashTest, APoliceCarRammingTheDrivenVehicle) {
  LoadCrashScene({.police = {"Ram"},
                  .extraObjects = VehicleJson("Car", 5, 3, false) + PoliceJson("Ram", 0, 0, "Car", 90),
                  .playerX = 30});
  // Here a simulated collision makes the contact, so both vehicles' handlers take part.
  DriveInto(Find("Ram"), {10, 0, 0});
  ASSERT_FALSE(Find("Ram").IsActiveSelf());
  EXPECT_EQ(Check("Car").health, 2);
  EXPECT_TRUE(Find("Car").IsActiveSelf());
  // This one is the police car's: the driven vehicle has no barrier to burst and survives with 2
  // points.
  EXPECT_EQ(ActiveCount(Pools().booms), 1);
  EXPECT_EQ(ActiveCount(Pools().burnedPoliceCars), 1);
  EXPECT_FALSE(Quote().IsActiveSelf());
  // A police car lost by ramming the driven vehicle does not count towards the player's total.
  EXPECT_EQ(Statistics().policeCarsDestroyed, 0);
}

// Off the edge of the world (or through its ground), a body that sinks below the world's floor is
// lost as in deep water: the driven vehicle ends the run, a parked one or a police vehicle does not.
TEST_F(PlayerCrashTest, BelowTheWorldsFloorEveryVehicleIsLost) {
  struct Case {
    const char* name;
    std::string json;
    bool endsTheRun;
    std::vector<std::string> police;
  };
  const Case cases[] = {{"Car", VehicleJson("Car", 0, 3, false), true, {}},
                        {"Parked", VehicleJson("Parked", 0, 3, false, true), false, {}},
                        {"Police", PoliceJson("Police", 0, 0), false, {"Police"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadCrashScene(
        {.police = c.police, .extraObjects = c.json + R"(, { "name": "Run", "components": [ { "type": "LevelManager",
                        "bonusTimerElapsed": 30, "worldFloor": -10 } ] })"});
    GameObject& vehicle = Find(c.name);
    vehicle.GetTransform().SetPosition({0, 1, 130});  // past the ground's edge
    // Falling 11 units, from y 1 to the floor at -10, takes about 1.5 s under normal gravity (the
    // root of 22 / 9.81), so 4 s runs out only if the vehicle is not being lost.
    const double end = GetEngine().GetClock().UnscaledTime() + 4;
    while (vehicle.IsActiveSelf() && GetEngine().GetClock().UnscaledTime() < end) RunFrames(1);
    EXPECT_FALSE(vehicle.IsActiveSelf()) << "still falling at y " << vehicle.GetTransform().Position().y;
    // At roughly 15 units per second the 2 units of margin pass in under 0.15 s, so the floor has
    // to be checked every few frames at least.
    EXPECT_GT(vehicle.GetTransform().Position().y, -12) << "lost only well past the floor";
    EXPECT_EQ(Game().dead, c.endsTheRun);
    // Matters for the police row, where a lost vehicle must not stay on the spawner's list.
    EXPECT_FALSE(InSpawnerList(vehicle));
  }
}

}  // namespace
}  // namespace ravelmoor::testing
