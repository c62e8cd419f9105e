#pragma once

#include <string>
#include <string_view>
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
  void SpawnCar() { SpawnFrom("PoliceCar"); }
  void SpawnVan() { SpawnFrom("PoliceVan"); }
  // The top tier draws from the van pool.
  void SpawnTank() { SpawnFrom("PoliceVan"); }
  void SpawnHelicopters() {}
  void RemoveGOfromList(GameObject& Go);

  // The pool of each spawn the quota allowed, in order, until the pools take over.
  const std::vector<std::string>& SpawnRequests() const { return spawnRequests_; }

  static void Describe(TypeBuilder<PoliceSpawner>& type);

 private:
  void SpawnFrom(std::string_view poolName);

  std::vector<std::string> spawnRequests_;
};

}  // namespace ravelmoor
