#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "game/GameManager.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/GameClock.h"
#include "police/PoliceSpawner.h"
#include "tests/support/PoliceInTheCity.h"
#include "tests/support/ShippedGameScene.h"

namespace ravelmoor::testing {
namespace {

// On the player's vehicle: the game time of the first contact with `police`. It watches from the
// player's side because a rammed police vehicle switches itself off in its own handler.
class RamWatch : public Component {
 public:
  const GameObject* police = nullptr;
  double firstRam = -1;
  void OnContactBegin(const Contact& contact) override {
    if (contact.other == police && firstRam < 0) firstRam = GetClock().Time();
  }
  static void Describe(TypeBuilder<RamWatch>& type) { (void)type; }
};

// What one police vehicle did on its way from a city gate to the standing player.
struct Road {
  double chaseAt = -1;  // game time of the switch to chase mode
  float distanceAtSwitch = 0;
  double ramAt = -1;        // game time of the first contact with the player's vehicle
  int framesOffRoad = 0;    // approach frames with no road under the vehicle's origin
  float lowestRide = 1e9f;  // approach: the origin's height over the road, after the first second
  float highestRide = -1e9f;
  float worstHeadingLag = 0;    // approach: degrees between the nose and the agent's motion
  float settleAfterSwitch = 0;  // the largest height change in the half second after the switch
  float lowestUp = 1;           // the vehicle's up axis, world y, through the whole run
  float fastestYaw = 0;         // radians per second, through the chase
};

class PoliceCityChaseTest : public ShippedGameScene {
 protected:
  void SetUp() override {
    ShippedGameScene::SetUp();
    GetEngine().GetTypes().Register<RamWatch>("RamWatch");
  }

  bool InChase(const GameObject& police) { return police.GetComponent<AI_Police>()->IsEnabled(); }

  // Only the police the test brings in: the scene's own spawner stays quiet.
  void SilenceSpawner() { PoliceSpawner::instance->numberOfCarsToSpawn = 0; }

  Road Follow(GameObject& police, double seconds) {
    Road road;
    GameObject& target = *PlayerSpawner::instance->player;
    RamWatch* watch = target.GetComponent<RamWatch>();
    if (!watch) watch = &target.AddComponent<RamWatch>();
    watch->police = &police;
    watch->firstRam = -1;
    const LayerMask drivable{1u << GetEngine().GetContent().LayerIndex("Drivable")};
    const double start = GetEngine().GetClock().Time();
    const GameObject& player = *PlayerSpawner::instance->player;
    float heightAtSwitch = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 59) && watch->firstRam < 0; ++frame) {
      RunFrame();
      const double now = GetEngine().GetClock().Time();
      const Transform& transform = police.GetTransform();
      const Vector3 position = transform.Position();
      road.lowestUp = std::min(road.lowestUp, transform.Up().y);
      if (!InChase(police)) {
        RaycastHit hit;
        if (GetEngine().GetPhysics().Raycast(position + Vector3{0, 1, 0}, Vector3::Down(), 3, drivable, hit)) {
          if (now - start < 1) continue;
          const Vector3 motion = police.GetComponent<NavMeshAgent>()->velocity();
          if (Vector3{motion.x, 0, motion.z}.Length() > 3) {
            road.worstHeadingLag =
                std::max(road.worstHeadingLag, Vector3::Angle(transform.Forward(), Vector3{motion.x, 0, motion.z}));
          }
          road.lowestRide = std::min(road.lowestRide, position.y - hit.point.y);
          road.highestRide = std::max(road.highestRide, position.y - hit.point.y);
        } else {
          ++road.framesOffRoad;
        }
        continue;
      }
      if (road.chaseAt < 0) {
        road.chaseAt = now;
        road.distanceAtSwitch = Vector3::Distance(position, player.GetTransform().Position());
        heightAtSwitch = position.y;
      }
      if (now - road.chaseAt <= 0.5) {
        road.settleAfterSwitch = std::max(road.settleAfterSwitch, std::fabs(position.y - heightAtSwitch));
      }
      road.fastestYaw = std::max(road.fastestYaw, std::fabs(police.GetComponent<Rigidbody>()->angularVelocity().y));
    }
    road.ramAt = watch->firstRam;
    if (std::getenv("RAVELMOOR_POLICE_FIGURES")) {
      std::printf(
          "%s: chase at %.2f s (%.1f away), ram at %.2f s, off road %d, ride %.3f to %.3f, heading lag %.1f, settle "
          "%.3f, "
          "lowest up %.3f, fastest yaw %.2f\n",
          police.Name().c_str(), road.chaseAt, road.distanceAtSwitch, road.ramAt, road.framesOffRoad, road.lowestRide,
          road.highestRide, road.worstHeadingLag, road.settleAfterSwitch, road.lowestUp, road.fastestYaw);
    }
    return road;
  }
};

struct GateCase {
  const char* vehicle;
  Vector3 gate;
  friend void PrintTo(const GateCase& gate, std::ostream* out) {
    *out << gate.vehicle << " from (" << gate.gate.x << ", " << gate.gate.z << ")";
  }
};

class CityGateTest : public PoliceCityChaseTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(CityGateTest, DrivesTheRoadsToThePlayerThenChasesAndRamsIt) {
  RunFrame();
  SilenceSpawner();
  HoldPlayer();
  GameObject& police = BringInPolice(GetEngine(), GetParam().vehicle, GetParam().gate, false);
  const double start = GetEngine().GetClock().Time();
  const Road road = Follow(police, 60);
  ASSERT_GT(road.chaseAt, 0) << GetParam().vehicle << " never came within 30";
  EXPECT_LT(road.chaseAt - start, 30) << "the approach takes the roads, not a detour";
  EXPECT_LT(road.distanceAtSwitch, 30.5f);
  EXPECT_EQ(road.framesOffRoad, 0) << "the approach stays on the roads";
  EXPECT_LT(road.highestRide - road.lowestRide, 0.05f) << "the agent carries it level over the roads";
  EXPECT_LT(road.worstHeadingLag, 20) << "its nose follows the turns at the junctions";
  EXPECT_LT(road.settleAfterSwitch, 0.08f)
      << "it rides at its springs' height, so the hand-over neither bounces nor drops it";
  ASSERT_GT(road.ramAt, 0) << GetParam().vehicle << " never reached the player";
  EXPECT_LT(road.ramAt - road.chaseAt, 15) << "the chase closes in";
  EXPECT_GT(road.lowestUp, 0.8f) << "upright";
  EXPECT_LT(road.fastestYaw, 3.5f) << "turns, does not spin";
  EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Gates, CityGateTest,
                         ::testing::Values(GateCase{"PoliceCar", kNorthGate}, GateCase{"PoliceCar", kSouthGate},
                                           GateCase{"PoliceCar", kQuarry}, GateCase{"PoliceVan", kNorthGate},
                                           GateCase{"PoliceVan", kSouthGate}, GateCase{"PoliceVan", kQuarry}));

// The player keeps its full throttle and drives off up its road; the chase, a little slower at
// Medium, catches it on the way.
TEST_F(PoliceCityChaseTest, AChaseCatchesThePlayerDrivingAway) {
  RunFrame();
  SilenceSpawner();
  const Vector3 player = PlayerSpawner::instance->player->GetTransform().Position();
  GameObject& police = BringInPolice(GetEngine(), "PoliceCar", player - Vector3{0, player.y, 25}, true);
  const Road road = Follow(police, 60);
  ASSERT_GT(road.ramAt, 0) << "never caught up; the player is at "
                           << PlayerSpawner::instance->player->GetTransform().Position().z;
  EXPECT_GT(road.lowestUp, 0.8f);
  EXPECT_LT(road.fastestYaw, 3.5f);
}

// A run as the game plays it, on the scene's own pools: the bot drives, the spawner escalates
// through the tiers, police vehicles are wrecked, bonuses raise the quota, and the police wear
// the player's vehicle down until the run ends. How long the bot's drive lasts depends on the
// route it finds, so after two minutes it lets go and leaves the vehicle to the police.
TEST_F(PoliceCityChaseTest, APursuitWrecksPoliceAndEndsTheRun) {
  RunFrame();
  PoliceSpawner& spawner = *PoliceSpawner::instance.Get();
  const int startQuota = spawner.numberOfCarsToSpawn;
  GameObject& player = *PlayerSpawner::instance->player;
  Autopilot autopilot(10);
  double deathAt = -1;
  for (int frame = 0; frame < 300 * 59 && deathAt < 0; ++frame) {
    if (frame < 120 * 59) autopilot.DriveBeforeFrame(GetEngine());
    if (frame == 120 * 59) autopilot.LetGo(GetEngine());
    RunFrame();
    if (GameManager::instance->dead) deathAt = GetEngine().GetClock().Time();
  }
  if (std::getenv("RAVELMOOR_POLICE_FIGURES")) {
    std::printf("run: %d cars, %d vans, %d tanks spawned, %d wrecked, quota %d, death at %.1f s\n",
                spawner.CarsSpawned(), spawner.VansSpawned(), spawner.TanksSpawned(), spawner.VehiclesWrecked(),
                spawner.numberOfCarsToSpawn, deathAt);
  }
  EXPECT_GT(spawner.CarsSpawned(), 0);
  EXPECT_GT(spawner.VansSpawned(), 0);
  EXPECT_GT(spawner.TanksSpawned(), 0);
  EXPECT_GE(spawner.VehiclesWrecked(), 3);
  EXPECT_GT(spawner.numberOfCarsToSpawn, startQuota) << "the bonuses let more police chase";
  ASSERT_GT(deathAt, 0) << "the police never destroyed the player's vehicle";
  EXPECT_FALSE(player.IsActiveSelf());
  // Each wreck left the list: what is still in play is active and counted once.
  for (const Ref<GameObject>& police : spawner.policeCars) EXPECT_TRUE(police->IsActiveSelf());
  EXPECT_EQ(spawner.CarsSpawned() + spawner.VansSpawned() + spawner.TanksSpawned() - spawner.VehiclesWrecked(),
            static_cast<int>(spawner.policeCars.size()));
  // Frozen with the player's death: nothing in chase mode moves any more.
  RunSeconds(1);
  for (const Ref<GameObject>& police : spawner.policeCars) {
    if (police->GetComponent<AI_Police>()->IsEnabled()) {
      EXPECT_TRUE(police->GetComponent<Rigidbody>()->isKinematic) << police->Name();
    }
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// The spawn points, the aim's jitter, the crashes and the physics all draw on the engine's
// seeded sources.
TEST_F(PoliceCityChaseTest, ThePursuitIsTheSameForTheSameSeed) {
  std::vector<Vector3> runs[2];
  int wrecked[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    TearDown();
    SetUp();
    PoolManager& pools = AddPolicePools(GetEngine(), 2, 2);
    RunFrame();
    HoldPlayer();
    RunSeconds(14);
    for (const auto* pool : {&pools.policeCars, &pools.policeVans, &pools.burnedPoliceCars})
      for (const Ref<GameObject>& copy : *pool) runs[run].push_back(copy->GetTransform().Position());
    wrecked[run] = PoliceSpawner::instance->VehiclesWrecked();
  }
  EXPECT_GT(wrecked[0], 0) << "a pursuit, not police standing at their spawn points";
  EXPECT_EQ(wrecked[0], wrecked[1]);
  ASSERT_EQ(runs[1].size(), runs[0].size());
  for (std::size_t i = 0; i < runs[0].size(); ++i) {
    EXPECT_EQ(runs[0][i].x, runs[1][i].x) << "copy " << i;
    EXPECT_EQ(runs[0][i].z, runs[1][i].z) << "copy " << i;
  }
}

TEST_F(PoliceCityChaseTest, TheSpawnersFirstCarComesFromAGateAndRamsThePlayer) {
  AddPolicePools(GetEngine(), 2, 2);
  RunFrame();
  HoldPlayer();
  PoliceSpawner& spawner = *PoliceSpawner::instance.Get();
  spawner.numberOfCarsToSpawn = 1;
  RunSeconds(3.1);
  ASSERT_EQ(spawner.policeCars.size(), 1u);
  ASSERT_EQ(spawner.CarsSpawned(), 1);
  GameObject& police = *spawner.policeCars[0];
  EXPECT_TRUE(police.GetComponent<AI_Test>()->IsEnabled());
  EXPECT_TRUE(police.GetComponent<NavMeshAgent>()->IsEnabled());
  EXPECT_FALSE(police.GetComponent<AI_Police>()->IsEnabled());
  EXPECT_TRUE(police.GetComponent<NavMeshAgent>()->isOnNavMesh()) << "0.8 above the gate is on the mesh";
  const Vector3 spawned = police.GetTransform().Position();
  float fromGate = 1e9f;
  for (const Ref<GameObject>& point : spawner.spawnPoints)
    fromGate = std::min(fromGate, Vector3::Distance(spawned, point->GetTransform().LocalPosition()));
  EXPECT_LT(fromGate, 15) << "starts at a spawn point";
  const Road road = Follow(police, 60);
  EXPECT_GT(road.chaseAt, 0);
  EXPECT_GT(road.ramAt, 0);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace ravelmoor::testing
