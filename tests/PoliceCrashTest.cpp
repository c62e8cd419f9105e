/*
 * Crashes police vehicles into tagged blocks and into each other, and checks what the crash
 * handler leaves behind: explosion, wreck, the spawner's list, the quote and the statistics. Most
 * tests build a scene with LoadCrashScene, cause the contact with DriveInto and then read the
 * pools and counters; some call the handler or the quote method directly, to fix a distance or
 * repeat a contact. The statistics live in an asset that outlives the scene, so tests that loop
 * over rows set them back by hand, or one row's count would carry into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "crashes/EnemyCollisionCheck.h"
#include "platform/maths/Quaternion.h"
#include "tests/support/CrashFixture.h"

namespace ravelmoor::testing {
namespace {

float DegreesBetween(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

class PoliceCrashTest : public CrashFixture {
 protected:
  EnemyCollisionCheck& Crash(std::string_view vehicle) { return *Find(vehicle).GetComponent<EnemyCollisionCheck>(); }
};

struct TagCase {
  const char* tag;
  bool kinematicBody;  // street lights and blast obstacles stand on kinematic bodies
  bool destroyed;      // explosion, wreck, out of the spawner's list, switched off
  // Differs from destroyed in the Player row: ramming the player wrecks the vehicle but earns
  // neither quote nor count.
  bool counted;        // quote and statistics
};

TEST_F(PoliceCrashTest, WhatTheOtherObjectsTagDecides) {
  const TagCase cases[] = {
      {"Player", false, true, false},    {"Enemy", false, true, true},      {"BlastObstacle", true, true, true},
      {"StreetLight", true, true, true}, {"Obstacle", false, false, false}, {"Untagged", false, false, false},
  };
  for (const TagCase& row : cases) {
    SCOPED_TRACE(row.tag);
    // Turned to face +x, so that the wreck's rotation shows it took the vehicle's.
    LoadCrashScene({.police = {"Police"},
                    .extraObjects =
                        PoliceJson("Police", 0, 0, "Car", 90) + BlockJson("Thing", row.tag, 4.5f, 0, row.kinematicBody),
                    .playerZ = -15});
    GameObject& police = Find("Police");
    DriveInto(police, {10, 0, 0});
    // The crashed vehicle is switched off, not removed, so its last pose can still be compared
    // with the explosion and the wreck.
    const Transform& crashed = police.GetTransform();

    EXPECT_EQ(!police.IsActiveSelf(), row.destroyed);
    EXPECT_EQ(!InSpawnerList(police), row.destroyed);
    // These two stop the test on a mismatch, since FirstActive below needs an active copy to
    // return.
    ASSERT_EQ(ActiveCount(Pools().booms), row.destroyed ? 1 : 0);
    ASSERT_EQ(ActiveCount(Pools().burnedPoliceCars), row.destroyed ? 1 : 0);
    EXPECT_EQ(ActiveCount(Pools().burnedPoliceVans), 0);
    if (row.destroyed) {
      const Transform& boom = FirstActive(Pools().booms)->GetTransform();
      EXPECT_LT(Vector3::Distance(boom.Position(), crashed.Position() + Vector3(0, 1.5f, 0)), 1e-4f);
      // The pool copy's own rotation (the template's 45° turn) stays.
      EXPECT_LT(DegreesBetween(boom.Rotation(), Quaternion::Euler({0, 45, 0})), 0.01f);
      const GameObject& wreck = *FirstActive(Pools().burnedPoliceCars);
      EXPECT_LT(Vector3::Distance(wreck.GetTransform().Position(), crashed.Position() + Vector3(0, 1, 0)), 1e-4f);
      EXPECT_LT(DegreesBetween(wreck.GetTransform().Rotation(), crashed.Rotation()), 0.01f);
      // Guards the check above: had the vehicle ended up near identity, a wreck that ignored its
      // rotation would pass too.
      EXPECT_GT(DegreesBetween(crashed.Rotation(), Quaternion::Identity()), 80.0f);
      EXPECT_EQ(wreck.GetComponent<Rigidbody>()->velocity(), Vector3::Zero());
    }
    EXPECT_EQ(Quote().IsActiveSelf(), row.counted);
    EXPECT_EQ(Statistics().policeCarsDestroyed, row.counted ? 1 : 0);
    EXPECT_EQ(Statistics().policeVansDestroyed, 0);
    // True means a body that is free to move. The blast obstacle keeps a kinematic one, so it must
    // read false although it, too, wrecks the vehicle.
    EXPECT_EQ(Find("Thing").GetComponent<Rigidbody>() && !Find("Thing").GetComponent<Rigidbody>()->isKinematic,
              std::string(row.tag) == "StreetLight");
    Statistics().policeCarsDestroyed = 0;  // the asset outlives the scene
  }
}

TEST_F(PoliceCrashTest, OneWreckPerActivationHoweverManyContactsAndAFreshOneAfterRespawn) {
  LoadCrashScene(
      {.police = {"Police"}, .extraObjects = PoliceJson("Police", 0, 0) + BlockJson("Car", "Enemy", 0, 4.5f)});
  GameObject& police = Find("Police");
  DriveInto(police, {0, 0, 10});
  ASSERT_FALSE(police.IsActiveSelf());
  // Contacts that were reported in the same step reach the handler after the vehicle is off.
  Contact again;
  again.other = &Find("Car");
  Crash("Police").OnContactBegin(again);
  Crash("Police").OnContactBegin(again);
  EXPECT_EQ(ActiveCount(Pools().burnedPoliceCars), 1);
  EXPECT_TRUE(Spawner().policeCars.empty());

  // The spawner brings it back from the pool: back in the list, placed, activated.
  Spawner().policeCars.emplace_back(&police);
  police.GetTransform().SetPositionAndRotation({0, 0, 0}, Quaternion::Identity());
  police.SetActive(true);
  // Activation has to clear this; the crash below is expected to count as a new one.
  EXPECT_FALSE(Crash("Police").AlreadyBlast());
  DriveInto(police, {0, 0, 10});
  EXPECT_FALSE(police.IsActiveSelf());
  // The first wreck is still lying there, so the active copies add up to 2.
  EXPECT_EQ(ActiveCount(Pools().burnedPoliceCars), 2);
  EXPECT_TRUE(Spawner().policeCars.empty());
}

struct HeadOnCase {
  const char* name;
  float playerX;  // the two meet near (0, 0, 4)
  bool playerDead;
  bool counted;
};

TEST_F(PoliceCrashTest, TwoPoliceVehiclesCrashingHeadOn) {
  const HeadOnCase cases[] = {
      {"ten from the player", 10, false, true},
      {"beyond 25 from the player", 40, false, false},
      {"after the player's death", 10, true, false},
  };
  for (const HeadOnCase& row : cases) {
    SCOPED_TRACE(row.name);
    // The vehicles start at z = 0 and z = 8 and close at 10 each, so they meet near z = 4. The
    // player stands at that z, which makes playerX its distance from the crash.
    LoadCrashScene({.police = {"North", "South"},
                    .extraObjects = PoliceJson("South", 0, 0) + PoliceJson("North", 0, 8, "Car", 180),
                    .playerX = row.playerX,
                    .playerZ = 4});
    Game().dead = row.playerDead;
    // North gets its speed first because DriveInto runs the simulation; set afterwards, it would
    // come too late for a head-on crash.
    Find("North").GetComponent<Rigidbody>()->SetVelocity({0, 0, -10});
    DriveInto(Find("South"), {0, 0, 10});

    EXPECT_FALSE(Find("North").IsActiveSelf());
    EXPECT_FALSE(Find("South").IsActiveSelf());
    EXPECT_EQ(ActiveCount(Pools().booms), 2);
    EXPECT_EQ(ActiveCount(Pools().burnedPoliceCars), 2);
    EXPECT_TRUE(Spawner().policeCars.empty()) << Spawner().policeCars.size() << " quota slots still taken";
    // The second crash finds the first one's quote still on screen.
    EXPECT_EQ(Quote().IsActiveSelf(), row.counted);
    EXPECT_EQ(Statistics().policeCarsDestroyed, row.counted ? 2 : 0);
    Statistics().policeCarsDestroyed = 0;
  }
}

TEST_F(PoliceCrashTest, TheQuoteCountsUpToExactly25FromThePlayer) {
  const struct {
    float distance;
    bool counted;
  } cases[] = {{0, true}, {24.99f, true}, {25, true}, {25.01f, false}, {60, false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.distance);
    LoadCrashScene(
        {.police = {"Police"}, .extraObjects = PoliceJson("Police", 0, 0), .playerX = row.distance, .playerZ = 0});
    // The vehicle stands at the origin, so playerX is the distance. Calling the method directly
    // avoids a crash that would move things: 25 counts, 25.01 does not.
    Crash("Police").MotivationQoute();
    EXPECT_EQ(Quote().IsActiveSelf(), row.counted);
    EXPECT_EQ(Statistics().policeCarsDestroyed, row.counted ? 1 : 0);
    Statistics().policeCarsDestroyed = 0;
  }
}

TEST_F(PoliceCrashTest, TheQuoteAimsAtThePlayerItReadAtItsFirstStart) {
  LoadCrashScene({.police = {"Police"}, .extraObjects = PoliceJson("Police", 0, 0), .playerX = 10, .playerZ = 0});
  // The player moves away after the vehicle started: the distance is measured to where it is now.
  Player().GetTransform().SetPosition({40, 0, 0});
  // A position remembered from the start would still be 10 away and show the quote; the present 40
  // is past the limit of 25.
  Crash("Police").MotivationQoute();
  EXPECT_FALSE(Quote().IsActiveSelf());
  Player().GetTransform().SetPosition({-20, 0, 0});
  // Now 20 away, on the other side. The refused call before must not have used up the vehicle's
  // quote.
  Crash("Police").MotivationQoute();
  EXPECT_TRUE(Quote().IsActiveSelf());
}

// A save may hold a statistic at its largest value; the next crash must not turn it negative.
TEST_F(PoliceCrashTest, TheStatisticsStopAtTheirLargestValue) {
  for (const char* kind : {"Car", "Van"}) {
    SCOPED_TRACE(kind);
    LoadCrashScene(
        {.police = {"Police"},
         .extraObjects = PoliceJson("Police", 0, 0, kind) + BlockJson("Drum", "BlastObstacle", 0, 4.5f, true),
         .playerZ = -10});
    // Both counters start at the limit, whichever kind crashes, so adding one to either without a
    // check would overflow.
    Statistics().policeCarsDestroyed = std::numeric_limits<int>::max();
    Statistics().policeVansDestroyed = std::numeric_limits<int>::max();
    DriveInto(Find("Police"), {0, 0, 8});
    // Without this the test could pass for nothing: counters that no crash touched also stay at
    // the maximum.
    ASSERT_FALSE(Find("Police").IsActiveSelf());
    EXPECT_EQ(Statistics().policeCarsDestroyed, std::numeric_limits<int>::max());
    EXPECT_EQ(Statistics().policeVansDestroyed, std::numeric_limits<int>::max());
    Statistics().policeCarsDestroyed = 0;
    Statistics().policeVansDestroyed = 0;
  }
}

TEST_F(PoliceCrashTest, AVanIntoAStreetLightLeavesAVanWreckAndFellsTheLight) {
  LoadCrashScene({.police = {"Van"},
                  .extraObjects = PoliceJson("Van", 0, 0, "Van") + BlockJson("Light", "StreetLight", 0, 4.5f, true),
                  .playerZ = -10});
  DriveInto(Find("Van"), {0, 0, 8});
  ASSERT_FALSE(Find("Van").IsActiveSelf());
  EXPECT_EQ(ActiveCount(Pools().burnedPoliceVans), 1);
  EXPECT_EQ(ActiveCount(Pools().burnedPoliceCars), 0);
  EXPECT_EQ(Statistics().policeVansDestroyed, 1);
  EXPECT_EQ(Statistics().policeCarsDestroyed, 0);
  const Rigidbody& light = *Find("Light").GetComponent<Rigidbody>();
  EXPECT_FALSE(light.isKinematic);
  // Its lamp arm leans it over the road: freed, it falls.
  RunSeconds(3);
  const float tilt = Vector3::Angle(Find("Light").GetTransform().Up(), Vector3::Up());
  EXPECT_GT(tilt, 30.0f) << "the light still stands";
}

// One gap in the setup and what the crash still does. The defaults describe a full scene where the
// vehicle explodes and leaves a wreck, so a row names just what it changes. Rows must give the
// fields in the order declared here, as designated initialisers require.
struct OpenCase {
  const char* name;
  std::string pools;
  bool withPools = true;
  bool withSpawner = true;
  bool withBonusDisplay = true;
  const char* vehicleType = "Car";
  bool explodes = true;
  bool wrecked = true;
  const char* warning;
};

// Two vehicles crash one after the other: each goes on with what there is, and each missing piece
// is reported once.
TEST_F(PoliceCrashTest, WhatIsMissingIsReportedOnceAndNoQuotaSlotIsLost) {
  const std::string boom = R"({ "objectName": "Boom", "poolAmount": 3, "objectTemplate": "CrashBoom" })";
  // Two copies suffice, one for each vehicle, so a pool that is present does not run out by
  // itself.
  const std::string wrecks = R"({ "objectName": "BurnedPolice", "poolAmount": 2, "objectTemplate": "CrashWreckCar" })";
  const OpenCase cases[] = {
      {.name = "no free explosion", .pools = wrecks, .explodes = false, .warning = "no free explosion"},
      {.name = "no free wreck", .pools = boom, .wrecked = false, .warning = "\"BurnedPolice\" pool has no free wreck"},
      {.name = "a tank", .pools = boom + "," + wrecks, .vehicleType = "Tank", .wrecked = false, .warning = "Tank"},
      {.name = "no pool manager",
       .pools = "",
       .withPools = false,
       .explodes = false,
       .wrecked = false,
       .warning = "no PoolManager"},
      {.name = "no police spawner", .pools = boom + "," + wrecks, .withSpawner = false, .warning = "no PoliceSpawner"},
      {.name = "no bonus display",
       .pools = boom + "," + wrecks,
       .withBonusDisplay = false,
       .warning = "no BonusDisplay"},
  };
  for (const OpenCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Earlier rows' warnings would otherwise add to the count of one checked below.
    warnings.clear();
    // The pairs stand in lanes 8 apart, which keeps one crash clear of the other. The player at x
    // = -6 is within 25 of both, so distance does not decide the count.
    LoadCrashScene({.police = {"First", "Second"},
                    .extraObjects = PoliceJson("First", 0, 0, row.vehicleType) + BlockJson("A", "Enemy", 0, 4.5f) +
                                    PoliceJson("Second", 8, 0, row.vehicleType) + BlockJson("B", "Enemy", 8, 4.5f),
                    .playerX = -6,
                    .playerZ = 0,
                    .pools = row.pools,
                    .withPools = row.withPools,
                    .withSpawner = row.withSpawner,
                    .withBonusDisplay = row.withBonusDisplay});
    // The second crash meets the same gap again; that is what makes a count of exactly 1 below
    // prove that a warning is not repeated.
    for (const char* vehicle : {"First", "Second"}) {
      DriveInto(Find(vehicle), {0, 0, 10});
      EXPECT_FALSE(Find(vehicle).IsActiveSelf()) << vehicle;
    }
    if (row.withSpawner) {
      EXPECT_TRUE(Spawner().policeCars.empty()) << Spawner().policeCars.size() << " slots lost";
    }
    if (row.withPools) {
      EXPECT_EQ(ActiveCount(Pools().booms), row.explodes ? 2 : 0);
      EXPECT_EQ(ActiveCount(Pools().burnedPoliceCars), row.wrecked ? 2 : 0);
    }
    EXPECT_EQ(WarningsContaining(row.warning), 1) << (warnings.empty() ? "no warnings" : warnings.back());
    // A tank is switched off without adding to the car statistic. The other rows reach 2 even
    // without pools, spawner or bonus display.
    const int counted = std::string(row.vehicleType) == "Car" ? 2 : 0;
    EXPECT_EQ(Statistics().policeCarsDestroyed, counted);
    Statistics().policeCarsDestroyed = 0;
  }
}

}  // namespace
}  // namespace ravelmoor::testing
