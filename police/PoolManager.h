#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"
#include "police/PoolObject.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The run's police vehicles, wrecks and explosions, all made at start-up as inactive copies in
// six named pools. A copy is free while inactive: taking one is finding it, giving it back is
// deactivating it.
class PoolManager : public Component {
 public:
  inline static SingletonSlot<PoolManager> instance;

  std::vector<PoolObject> poolObjects;
  std::vector<Ref<GameObject>> policeCars;        // "PoliceCar"
  std::vector<Ref<GameObject>> policeVans;        // "PoliceVan"
  std::vector<Ref<GameObject>> policeTanks;       // "PoliceTank": filled, never taken from
  std::vector<Ref<GameObject>> burnedPoliceCars;  // "BurnedPolice"
  std::vector<Ref<GameObject>> burnedPoliceVans;  // "BurnedPoliceVan"
  std::vector<Ref<GameObject>> booms;             // "Boom"

  void Awake() override { instance.RegisterIfVacant(*this); }
  void Start() override;

  void GenerateObjectByNameAddToListByName(std::string_view nameOfObj, std::vector<Ref<GameObject>>& listInWhichToAdd);
  // The lowest-indexed inactive copy, or null. Taking does not activate it.
  GameObject* GetSpawnedObject(const std::vector<Ref<GameObject>>& listWhereToGet) const;

  GameObject* GetPoliceCar() const { return GetSpawnedObject(policeCars); }
  GameObject* GetPoliceVan() const { return GetSpawnedObject(policeVans); }
  GameObject* GetPoliceTank() const { return GetSpawnedObject(policeTanks); }
  GameObject* GetBurnedPolice() const { return GetSpawnedObject(burnedPoliceCars); }
  GameObject* GetBurnedPoliceVan() const { return GetSpawnedObject(burnedPoliceVans); }
  GameObject* GetBoom() const { return GetSpawnedObject(booms); }

  static void Describe(TypeBuilder<PoolManager>& type);
};

}  // namespace ravelmoor
