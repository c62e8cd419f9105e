/*
 * Tests the police spawner through the pools it takes vehicles from and the list it keeps of those
 * in play. A scene built as JSON text supplies the managers, and heat, pause and death are set
 * directly on them. Some tests call a spawn method by hand to look at one vehicle, while others
 * run frames and note when the spawn counters change, which shows the timing. Each test goes
 * through Start first, since the instances it reads come from the loaded scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"
#include "police/PoliceSpawner.h"
#include "police/PoolManager.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

std::string Show(Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

struct SpawnerSetup {
  int cars = 3;  // copies in the "PoliceCar" pool
  int vans = 3;
  // The most vehicles in play at once, not in total: a wreck makes room for another.
  int quota = 10;
  float spawnTime = 3;
  // When false the spawn point list stays empty, although the Gate object is still in the scene.
  bool withSpawnPoint = true;
  std::string targetPosition = "[10, 0, 80]";
};

// A run manager to read the heat from (nothing drives, so the heat stays where a test puts it),
// the pools of plain probes, one spawn point at (10, 0, 40) and a target the player spawner names.
std::string SpawnerScene(const SpawnerSetup& setup) {
  // Generic because it takes both the int counts and the float interval; 3.0f becomes 3.000000,
  // which JSON reads as a number.
  const auto n = [](auto value) { return std::to_string(value); };
  return R"({"objects": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "RunManager", "components": [{"type": "LevelManager", "maxHeat": 20}]},
    {"name": "Pools", "components": [{"type": "PoolManager", "poolObjects": [
      {"objectName": "PoliceCar", "poolAmount": )" +
         n(setup.cars) + R"(, "objectTemplate": "SpawnerProbeCar"},
      {"objectName": "PoliceVan", "poolAmount": )" +
         n(setup.vans) + R"(, "objectTemplate": "SpawnerProbeVan"}]}]},
    {"name": "Spawner", "components": [{"type": "PoliceSpawner", "numberOfCarsToSpawn": )" +
         n(setup.quota) + R"(, "policeSpawnTime": )" + n(setup.spawnTime) + R"(, "spawnPoints": [)" +
         (setup.withSpawnPoint ? R"("Gate")" : "") + R"(]}]},
    {"name": "Gate", "position": [10, 0, 40]},
    {"name": "Target", "position": )" +
         setup.targetPosition + R"(},
    {"name": "PlayerSpawner", "components": [{"type": "PlayerSpawner", "player": "Target"}]}
  ]})";
}

class PoliceSpawnerTest : public EngineFixture {
 protected:
  PoliceSpawnerTest() { RegisterGameTypes(GetEngine()); }

  void Start(const SpawnerSetup& setup = {}) {
    ASSERT_TRUE(LoadScene(SpawnerScene(setup))) << (errors.empty() ? "" : errors.back());
    RunFrames(1);
  }
  PoliceSpawner& Spawner() { return *PoliceSpawner::instance.Get(); }
  PoolManager& Pools() { return *PoolManager::instance.Get(); }
  GameManager& Game() { return *GameManager::instance.Get(); }
  void SetHeat(float heat) { LevelManager::Instance->heat = heat; }
  int Spawned() const {
    const PoliceSpawner& spawner = *PoliceSpawner::instance.Get();
    return spawner.CarsSpawned() + spawner.VansSpawned() + spawner.TanksSpawned();
  }
  // The game times at which a vehicle entered play, over `seconds` of frames.
  std::vector<double> SpawnTimes(double seconds) {
    std::vector<double> times;
    int before = Spawned();
    // The added 0.5 rounds to the nearest frame, where a bare cast could lose one to a quotient
    // just under a whole number. 6.5 s gives 325 frames.
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02 + 0.5); ++frame) {
      RunFrames(1);
      // Records the game clock, not the time since the call, so the results of successive calls
      // share one time line. Two entries in one frame would give a single time.
      if (Spawned() != before) times.push_back(GetEngine().GetClock().Time());
      before = Spawned();
    }
    return times;
  }
  int WarningsAbout(const std::string& text) const {
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }
  bool ListedAndActive(const std::vector<Ref<GameObject>>& pool, std::size_t index) {
    const auto& listed = Spawner().policeCars;
    const bool inList = std::any_of(listed.begin(), listed.end(),
                                    [&](const Ref<GameObject>& car) { return car.Get() == pool[index].Get(); });
    return inList && pool[index]->IsActiveSelf();
  }
};

struct TierCase {
  // The tiers split at half the ceiling and at the ceiling: below 10 a car, between 10 and 20 a
  // van, from 20 a tank. Exactly 10 belongs to neither neighbour and brings nothing.
  float heat;  // against a ceiling of 20
  int cars, vans, tanks;
  // The tank rows name the van pool, because the tank tier takes its vehicle from there.
  const char* pool;  // the pool the vehicle came from, "" for none
};

class SpawnerTierTest : public PoliceSpawnerTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(SpawnerTierTest, HeatPicksTheTierAndItsPool) {
  const TierCase& tier = GetParam();
  Start();
  SetHeat(tier.heat);
  Spawner().SpawnPolice();
  EXPECT_EQ(Spawner().CarsSpawned(), tier.cars) << "heat " << tier.heat;
  EXPECT_EQ(Spawner().VansSpawned(), tier.vans) << "heat " << tier.heat;
  EXPECT_EQ(Spawner().TanksSpawned(), tier.tanks) << "heat " << tier.heat;
  // A std::string so that the comparisons below look at the text; comparing the bare pointers
  // would compare addresses.
  const std::string pool = tier.pool;
  ASSERT_EQ(Spawner().policeCars.size(), pool.empty() ? 0u : 1u) << "heat " << tier.heat;
  if (pool == "PoliceCar") {
    EXPECT_TRUE(ListedAndActive(Pools().policeCars, 0));
  } else if (pool == "PoliceVan") {
    EXPECT_TRUE(ListedAndActive(Pools().policeVans, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Heat, SpawnerTierTest,
                         ::testing::Values(TierCase{0, 1, 0, 0, "PoliceCar"}, TierCase{9.99f, 1, 0, 0, "PoliceCar"},
                                           TierCase{10, 0, 0, 0, ""}, TierCase{10.01f, 0, 1, 0, "PoliceVan"},
                                           TierCase{19.99f, 0, 1, 0, "PoliceVan"}, TierCase{20, 0, 0, 1, "PoliceVan"},
                                           TierCase{25, 0, 0, 1, "PoliceVan"}));

TEST_F(PoliceSpawnerTest, TheQuotaHoldsUntilAWreckFreesASlot) {
  // With 4 copies for a quota of 2 the pool does not run out, so the quota alone stops the third
  // vehicle.
  Start({.cars = 4, .quota = 2});
  EXPECT_EQ(SpawnTimes(11).size(), 2u) << "ticks at 3 and 6 fill the quota of 2; 9 brings nobody";
  ASSERT_EQ(Spawner().policeCars.size(), 2u);
  GameObject& wrecked = *Spawner().policeCars[0];
  EXPECT_EQ(&wrecked, Pools().policeCars[0].Get());
  // What the crash handling does: leave the list, then leave play.
  Spawner().RemoveGOfromList(wrecked);
  wrecked.SetActive(false);
  EXPECT_EQ(Spawner().VehiclesWrecked(), 1);
  // The clock is near 11 here, so these 3 s contain the tick at 12.
  EXPECT_EQ(SpawnTimes(3).size(), 1u);
  ASSERT_EQ(Spawner().policeCars.size(), 2u);
  // Removal moved the second vehicle up to index 0 and the new entry goes on the end, hence index
  // 1.
  EXPECT_EQ(Spawner().policeCars[1].Get(), &wrecked) << "the lowest free copy comes back";
  EXPECT_TRUE(wrecked.IsActiveSelf());
  // Removing what is not listed changes nothing.
  Spawner().RemoveGOfromList(*Pools().policeCars[3]);
  EXPECT_EQ(Spawner().policeCars.size(), 2u);
  EXPECT_EQ(Spawner().VehiclesWrecked(), 1);
}

TEST_F(PoliceSpawnerTest, AShortenedIntervalStartsAfterTheTickAlreadyScheduled) {
  Start({.cars = 10});
  const std::vector<double> first = SpawnTimes(4);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NEAR(first[0], 3, 0.05);
  Spawner().policeSpawnTime = 2;
  // Runs from about 4 to 10.5, which takes in the ticks at 6, 8 and 10 but not the one at 12.
  const std::vector<double> later = SpawnTimes(6.5);
  ASSERT_EQ(later.size(), 3u);
  EXPECT_NEAR(later[0], 6, 0.05) << "scheduled 3 s after the first, before the change";
  EXPECT_NEAR(later[1], 8, 0.05);
  EXPECT_NEAR(later[2], 10, 0.05);
}

struct PlacementCase {
  // A height of 0.8 equals that of the placed vehicle and keeps the nose level. The last row puts
  // the target on the vehicle's own position, where there is no direction to take, and expects +z.
  const char* target;
  Vector3 forward;  // the spawned vehicle's nose
};

class SpawnerPlacementTest : public PoliceSpawnerTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpawnerPlacementTest, AppearsAboveTheSpawnPointFacingTheTarget) {
  Start({.targetPosition = GetParam().target});
  Spawner().SpawnCar();
  ASSERT_EQ(Spawner().policeCars.size(), 1u);
  const Transform& placed = Spawner().policeCars[0]->GetTransform();
  EXPECT_NEAR(Vector3::Distance(placed.Position(), {10, 0.8f, 40}), 0, 1e-4f) << Show(placed.Position());
  EXPECT_NEAR(Vector3::Distance(placed.Forward(), GetParam().forward), 0, 1e-4f) << Show(placed.Forward());
  EXPECT_GT(placed.Up().y, 0) << "upright, with world up as its up";
}

INSTANTIATE_TEST_SUITE_P(Targets, SpawnerPlacementTest,
                         ::testing::Values(PlacementCase{"[10, 0.8, 80]", {0, 0, 1}},
                                           PlacementCase{"[40, 0.8, 40]", {1, 0, 0}},
                                           // 30 up over 40 along: the nose points 37 degrees up.
                                           PlacementCase{"[10, 30.8, 80]", {0, 0.6f, 0.8f}},
                                           PlacementCase{"[10, 0.8, 40]", {0, 0, 1}}));

struct HoldCase {
  bool paused;
  bool dead;
};

class SpawnerHoldTest : public PoliceSpawnerTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(SpawnerHoldTest, NothingEntersWhilePausedOrDeadAndTheNextTickAfterSpawns) {
  Start();
  Game().paused = GetParam().paused;
  Game().dead = GetParam().dead;
  // The ticks at 3 and 6 fall into the hold. Had the schedule stood still meanwhile, the first
  // vehicle after the release would come near 10 and not at 9.
  EXPECT_TRUE(SpawnTimes(7).empty());
  EXPECT_TRUE(Spawner().policeCars.empty());
  Game().paused = false;
  Game().dead = false;
  const std::vector<double> resumed = SpawnTimes(3);
  ASSERT_EQ(resumed.size(), 1u) << "the schedule ran on through the hold";
  EXPECT_NEAR(resumed[0], 9, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Holds, SpawnerHoldTest,
                         ::testing::Values(HoldCase{true, false}, HoldCase{false, true}, HoldCase{true, true}));

TEST_F(PoliceSpawnerTest, AnEmptyPoolSpawnsNothingAndSaysSoOnce) {
  Start({.cars = 1, .quota = 5});
  // Ticks come at 3, 6, 9, 12 and 15. The first takes the only copy and the other four find the
  // pool empty with the quota of 5 still open, yet just one warning is expected.
  SpawnTimes(16);
  EXPECT_EQ(Spawner().CarsSpawned(), 1);
  EXPECT_EQ(Spawner().policeCars.size(), 1u) << "no entry without a vehicle in play";
  EXPECT_EQ(WarningsAbout("\"PoliceCar\" pool"), 1);
  // The van tier has copies of its own and is not held up.
  SetHeat(15);
  EXPECT_EQ(SpawnTimes(3).size(), 1u);
  EXPECT_EQ(Spawner().policeCars.size(), 2u);
}

TEST_F(PoliceSpawnerTest, NoSpawnPointsTakesNothingAndSaysSoOnce) {
  Start({.withSpawnPoint = false});
  SpawnTimes(16);
  EXPECT_EQ(Spawned(), 0);
  EXPECT_TRUE(Spawner().policeCars.empty());
  // Five ticks have passed, and none of them may have activated a copy without a place to put it.
  for (const Ref<GameObject>& copy : Pools().policeCars) EXPECT_FALSE(copy->IsActiveSelf());
  EXPECT_EQ(WarningsAbout("spawnPoints is empty"), 1);
}

}  // namespace
}  // namespace ravelmoor::testing
