/*
 * Runs a repeating spawn tick that turns the run's heat into police vehicles. SpawnPolice picks
 * the tier and schedules its own next call; the tier methods all go through SpawnFrom, which
 * checks game state, quota, spawn points and pool before PlaceAndStart puts the vehicle into play.
 * The list policeCars carries the quota: SpawnFrom adds to it and RemoveGOfromList must be called
 * for a wreck, or its slot stays taken.
 */
#include "police/PoliceSpawner.h"

#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "police/AI_Police.h"
#include "police/AI_Test.h"
#include "police/PoolManager.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {
namespace {

constexpr float kSpawnHeight = 0.8f;  // above the spawn point, so the wheels do not start in the road

}  // namespace

void PoliceSpawner::Start() {
  if (const PlayerSpawner* players = PlayerSpawner::instance.Get()) target = players->player;
  // The first tick has its own fixed delay of 3; policeSpawnTime counts only from the second one
  // on.
  Invoke("SpawnPolice", 3);
}

float PoliceSpawner::TierHeat(VehicleType tier, float maxHeat) {
  switch (tier) {
    case VehicleType::Car:
      return 0;
    case VehicleType::Van:
      return maxHeat * 0.5f;
    case VehicleType::Tank:
      return maxHeat;
  }
  // Reached only by a value that is none of the three tiers; it is treated like the top one.
  return maxHeat;
}

// Tested from the top tier down, so the first match is the highest tier reached. With a maxHeat of
// 100, a heat of 50 gives Car, 51 gives Van and 100 gives Tank.
VehicleType PoliceSpawner::TierAt(float heat, float maxHeat) {
  if (heat >= TierHeat(VehicleType::Tank, maxHeat)) return VehicleType::Tank;
  if (heat > TierHeat(VehicleType::Van, maxHeat)) return VehicleType::Van;
  return VehicleType::Car;
}

void PoliceSpawner::SpawnPolice() {
  // The limits are read from the run at each tick, so a change of maxHeat counts from the next
  // one. The three ranges do not overlap for a positive maxHeat, so a tick asks for one vehicle at
  // most.
  if (const LevelManager* run = LevelManager::Instance.Get()) {
    const float half = TierHeat(VehicleType::Van, run->maxHeat);
    const float ceiling = TierHeat(VehicleType::Tank, run->maxHeat);
    // Both half-way tests are strict: at exactly half the tick spawns nothing.
    if (run->heat < half) SpawnCar();
    if (run->heat > half && run->heat < ceiling) SpawnVan();
    if (run->heat >= ceiling) SpawnTank();
  } else {
    GetLog().WarningOnce("PoliceSpawner.run", "PoliceSpawner: no LevelManager in the scene to read the heat from");
  }
  // A shortened interval takes effect from the tick after this one.
  Invoke("SpawnPolice", policeSpawnTime);
}

void PoliceSpawner::SpawnCar() {
  // The counter moves only when a vehicle really entered play, so refused ticks do not show in the
  // run's report.
  if (SpawnFrom(&PoolManager::GetPoliceCar, "PoliceCar", warnedNoCar_)) ++carsSpawned_;
}

void PoliceSpawner::SpawnVan() {
  if (SpawnFrom(&PoolManager::GetPoliceVan, "PoliceVan", warnedNoVan_)) ++vansSpawned_;
}

void PoliceSpawner::SpawnTank() {
  // Sharing warnedNoVan_ with SpawnVan means an empty van pool is reported once for both tiers,
  // while the vehicles are still counted apart.
  if (SpawnFrom(&PoolManager::GetPoliceVan, "PoliceVan", warnedNoVan_)) ++tanksSpawned_;
}

bool PoliceSpawner::SpawnFrom(PoolGetter takeFromPool, const char* poolName, bool& warnedEmpty) {
  const GameManager* game = GameManager::instance.Get();
  // Without a GameManager nothing spawns, whereas AI_Test takes a missing one as not paused. A
  // tick refused here is lost, not made up for later, but SpawnPolice has the next one scheduled
  // all the same.
  if (!game || game->paused || game->dead) return false;
  // One quota covers all tiers: with 2 allowed, two cars still in play keep a van out even when
  // the heat has moved on to vans. The cast keeps the comparison signed, so a negative quota
  // admits nothing.
  if (static_cast<int>(policeCars.size()) >= numberOfCarsToSpawn) return false;
  // Nothing is taken or listed unless it can enter play, so no quota slot is ever held empty.
  if (spawnPoints.empty()) {
    if (!warnedNoSpawnPoint_) {
      warnedNoSpawnPoint_ = true;
      GetLog().Warning("PoliceSpawner on " + Object().Path() +
                       ": spawnPoints is empty, so no police vehicle enters play; add at least one spawn point");
    }
    return false;
  }
  const PoolManager* pools = PoolManager::instance.Get();
  if (!pools) {
    // A run scene without pools is a scene without police, not a fault: say it once, quietly.
    if (!toldNoPools_) {
      toldNoPools_ = true;
      GetLog().Info("PoliceSpawner on " + Object().Path() +
                    ": no PoolManager in the scene, so no police vehicle enters play");
    }
    return false;
  }
  // The pool does not mark the vehicle as taken; only its activation in PlaceAndStart does.
  // Returning before that point therefore leaves it free for the next request.
  GameObject* vehicle = (pools->*takeFromPool)();
  if (!vehicle) {
    if (!warnedEmpty) {
      warnedEmpty = true;
      GetLog().Warning("PoliceSpawner on " + Object().Path() + ": no free vehicle in the \"" + poolName +
                       "\" pool, so this tier waits for a wreck; raise its poolAmount in the PoolManager");
    }
    return false;
  }
  // The index is used without a further check, so the upper bound of Range has to be exclusive.
  const int index = GetRandom().Range(0, static_cast<int>(spawnPoints.size()));
  const GameObject* spawnPoint = spawnPoints[index].Get();
  if (!spawnPoint) {
    GetLog().WarningOnce("PoliceSpawner.spawnPointGone",
                         "PoliceSpawner: a spawn point was destroyed, so its tick brings no police vehicle");
    return false;
  }
  policeCars.emplace_back(vehicle);
  PlaceAndStart(*vehicle, *spawnPoint);
  return true;
}

void PoliceSpawner::PlaceAndStart(GameObject& vehicle, const GameObject& spawnPoint) {
  Transform& transform = vehicle.GetTransform();
  const Vector3 position = spawnPoint.GetTransform().LocalPosition() + Vector3{0, kSpawnHeight, 0};
  transform.SetPosition(position);
  // The facing keeps its vertical part: a target higher up tilts the nose up.
  if (!target && !warnedNoTarget_) {
    warnedNoTarget_ = true;
    GetLog().Warning("PoliceSpawner on " + Object().Path() +
                     ": no player to face, so police vehicles face the world's forward axis; put a PlayerSpawner "
                     "in the run scene");
  }
  // The 0.8 lift is part of the direction: a target 8 units ahead at the spawn point's own height
  // lies 0.8 below the vehicle, which starts with its nose about 6 degrees down.
  const Vector3 toTarget = target ? target->GetTransform().Position() - position : Vector3::Zero();
  transform.SetRotation(Quaternion::LookRotation(toTarget.Normalized(), Vector3::Up()));
  // Activated only after it has been placed and turned, so nothing that wakes with the vehicle
  // sees the pose of its last use.
  vehicle.SetActive(true);
  // A pooled vehicle may come back with the chase driver still on from its last use. That is
  // switched off before the agent and the approach driver go on, so each vehicle starts in
  // approach mode.
  if (auto* chase = vehicle.GetComponent<AI_Police>()) chase->SetEnabled(false);
  if (auto* agent = vehicle.GetComponent<NavMeshAgent>()) agent->SetEnabled(true);
  if (auto* approach = vehicle.GetComponent<AI_Test>()) approach->SetEnabled(true);
}

// Compares by identity, not by name or tier. An object that is not listed changes nothing, so
// reporting a wreck again after its entry is gone neither frees a second slot nor counts twice.
void PoliceSpawner::RemoveGOfromList(GameObject& Go) {
  const auto found = std::find_if(policeCars.begin(), policeCars.end(),
                                  [&Go](const Ref<GameObject>& car) { return car.Get() == &Go; });
  if (found == policeCars.end()) return;
  policeCars.erase(found);
  ++vehiclesWrecked_;
}

void PoliceSpawner::Describe(TypeBuilder<PoliceSpawner>& type) {
  type.Field("spawnPoints", &PoliceSpawner::spawnPoints)
      .Field("heliSpawnPoint", &PoliceSpawner::heliSpawnPoint)
      .Field("policeTemplate", &PoliceSpawner::policeTemplate)
      .Field("policeHeli", &PoliceSpawner::policeHeli)
      .Field("policeCars", &PoliceSpawner::policeCars)
      .Field("policeVans", &PoliceSpawner::policeVans)
      .Field("policeHelicopters", &PoliceSpawner::policeHelicopters)
      .Field("policeArmourVan", &PoliceSpawner::policeArmourVan)
      .Field("policeTanks", &PoliceSpawner::policeTanks)
      .Field("target", &PoliceSpawner::target)
      .Field("numberOfCarsToSpawn", &PoliceSpawner::numberOfCarsToSpawn)
      .Field("policeSpawnTime", &PoliceSpawner::policeSpawnTime)
      .Field("heliSpawned", &PoliceSpawner::heliSpawned);
  // SpawnPolice is also the string given to Invoke, so the two spellings have to change together.
  type.Method("SpawnPolice", &PoliceSpawner::SpawnPolice)
      .Method("SpawnCar", &PoliceSpawner::SpawnCar)
      .Method("SpawnVan", &PoliceSpawner::SpawnVan)
      .Method("SpawnTank", &PoliceSpawner::SpawnTank)
      .Method("SpawnHelicopters", &PoliceSpawner::SpawnHelicopters);
}

}  // namespace ravelmoor
