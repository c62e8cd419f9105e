#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SingletonSlot.h"
#include "platform/TemplateRef.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Brings police vehicles into the run: one spawn tick every policeSpawnTime seconds picks a
// tier by heat and, within the quota, takes a vehicle from that tier's pool.
class PoliceSpawner : public Component {
 public:
  inline static SingletonSlot<PoliceSpawner> instance;

  std::vector<Ref<GameObject>> spawnPoints;
  Ref<GameObject> heliSpawnPoint;
  TemplateRef policeTemplate;
  TemplateRef policeHeli;
  std::vector<Ref<GameObject>> policeCars;  // every police vehicle in play, all tiers
  std::vector<Ref<GameObject>> policeVans;
  std::vector<Ref<GameObject>> policeHelicopters;
  std::vector<Ref<GameObject>> policeArmourVan;
  std::vector<Ref<GameObject>> policeTanks;
  Ref<GameObject> target;
  int numberOfCarsToSpawn = 2;  // the quota; every run bonus adds one
  float policeSpawnTime = 3;    // seconds between ticks; every run bonus takes 0.25 off, down to 1.5
  bool heliSpawned = false;

  void Awake() override { instance.RegisterIfVacant(*this); }
  void Start() override;

  void SpawnPolice();
  void SpawnCar() { SpawnFrom(carPoolSpawns_); }
  void SpawnVan() { SpawnFrom(vanPoolSpawns_); }
  // The top tier draws from the van pool.
  void SpawnTank() { SpawnFrom(vanPoolSpawns_); }
  void SpawnHelicopters() {}
  void RemoveGOfromList(GameObject& Go);

  // Spawns the quota allowed from the "PoliceCar" and the "PoliceVan" pool, until the pools take over.
  int CarPoolSpawns() const { return carPoolSpawns_; }
  int VanPoolSpawns() const { return vanPoolSpawns_; }

  static void Describe(TypeBuilder<PoliceSpawner>& type);

 private:
  void SpawnFrom(int& poolSpawns);

  int carPoolSpawns_ = 0;
  int vanPoolSpawns_ = 0;
};

}  // namespace ravelmoor
