#pragma once

#include <vector>

#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"
#include "police/VehicleType.h"

namespace ravelmoor {

class PoolManager;
template <class T>
class TypeBuilder;

// Brings police vehicles into the run: one spawn tick every policeSpawnTime seconds picks a
// tier by heat and, within the quota, takes a vehicle from that tier's pool, puts it 0.8 above a
// random spawn point facing the target and starts it on the navigation mesh.
class PoliceSpawner : public Component {
 public:
  inline static SingletonSlot<PoliceSpawner> instance;

  std::vector<Ref<GameObject>> spawnPoints;        // their local positions are where vehicles appear
  Ref<GameObject> heliSpawnPoint;                  // unused; helicopters are placed in the scene
  TemplateRef policeTemplate;                      // unused
  TemplateRef policeHeli;                          // unused
  std::vector<Ref<GameObject>> policeCars;         // every police vehicle in play, all tiers
  std::vector<Ref<GameObject>> policeVans;         // unused
  std::vector<Ref<GameObject>> policeHelicopters;  // unused
  std::vector<Ref<GameObject>> policeArmourVan;    // unused
  std::vector<Ref<GameObject>> policeTanks;        // unused
  Ref<GameObject> target;                          // the player's object at start-up; never followed after
  int numberOfCarsToSpawn = 2;                     // the quota; every run bonus adds one
  float policeSpawnTime = 3;                       // seconds between ticks; every run bonus takes 0.25 off, down to 1.5
  bool heliSpawned = false;                        // unused

  void Awake() override { instance.RegisterIfVacant(*this); }
  void Start() override;

  // The heat at which a tier begins, from the run's ceiling: cars from 0, vans above half of it,
  // the top tier at the ceiling itself. The HUD shows the same thresholds the ticks use.
  static float TierHeat(VehicleType tier, float maxHeat);
  // The tier whose vehicles a tick at this heat would bring; at exactly half the ceiling, where a
  // tick brings none, the cars' tier still holds.
  static VehicleType TierAt(float heat, float maxHeat);

  void SpawnPolice();
  void SpawnCar();
  void SpawnVan();
  // The top tier draws from the van pool.
  void SpawnTank();
  void SpawnHelicopters() {}
  void RemoveGOfromList(GameObject& Go);

  // For the run's report: vehicles brought into play per tier, and vehicles wrecked (taken off
  // the list by the crash handling).
  int CarsSpawned() const { return carsSpawned_; }
  int VansSpawned() const { return vansSpawned_; }
  int TanksSpawned() const { return tanksSpawned_; }
  int VehiclesWrecked() const { return vehiclesWrecked_; }

  static void Describe(TypeBuilder<PoliceSpawner>& type);

 private:
  using PoolGetter = GameObject* (PoolManager::*)() const;
  // Steps shared by the three tiers; false when nothing entered play.
  bool SpawnFrom(PoolGetter takeFromPool, const char* poolName, bool& warnedEmpty);
  void PlaceAndStart(GameObject& vehicle, const GameObject& spawnPoint);

  int carsSpawned_ = 0;
  int vansSpawned_ = 0;
  int tanksSpawned_ = 0;
  int vehiclesWrecked_ = 0;
  bool warnedNoCar_ = false;
  bool warnedNoVan_ = false;
  bool warnedNoSpawnPoint_ = false;
  bool toldNoPools_ = false;
  bool warnedNoTarget_ = false;
};

}  // namespace ravelmoor
