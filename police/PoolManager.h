#pragma once

#include <array>
#include <string>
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
  // Tell the log how many copies each pool had in use at most, so pool sizes can be fitted: when
  // the scene goes, or when the game quits in it.
  void OnDestroy() override;
  void OnQuit() override { TellUse(); }

  void GenerateObjectByNameAddToListByName(std::string_view nameOfObj, std::vector<Ref<GameObject>>& listInWhichToAdd);
  // The lowest-indexed inactive copy, or null. Taking does not activate it.
  GameObject* GetSpawnedObject(const std::vector<Ref<GameObject>>& listWhereToGet) const;

  GameObject* GetPoliceCar() const { return GetSpawnedObject(policeCars); }
  GameObject* GetPoliceVan() const { return GetSpawnedObject(policeVans); }
  GameObject* GetPoliceTank() const { return GetSpawnedObject(policeTanks); }
  GameObject* GetBurnedPolice() const { return GetSpawnedObject(burnedPoliceCars); }
  GameObject* GetBurnedPoliceVan() const { return GetSpawnedObject(burnedPoliceVans); }
  GameObject* GetBoom() const { return GetSpawnedObject(booms); }

  // The most copies of the named pool taken at once (the one just handed out counts as taken),
  // and the requests that found every copy taken; 0 for a name that is no pool.
  int MostInUse(std::string_view pool) const;
  int RequestsRefused(std::string_view pool) const;
  int Copies(std::string_view pool) const;

  static void Describe(TypeBuilder<PoolManager>& type);

  static constexpr std::array<std::string_view, 6> kPoolNames{"PoliceCar",    "PoliceVan",       "PoliceTank",
                                                              "BurnedPolice", "BurnedPoliceVan", "Boom"};

 private:
  struct PoolUse {
    int mostInUse = 0;
    int refused = 0;
  };
  // Bookkeeping only: a request still changes nothing a caller can see.
  mutable std::array<PoolUse, kPoolNames.size()> use_{};
  std::string scene_;  // where the copies were made: a load replaces the scene before this is destroyed

  const std::vector<Ref<GameObject>>* ListOf(std::size_t pool) const;
  int IndexOf(std::string_view pool) const;
  void TellUse();

  bool told_ = false;
};

}  // namespace ravelmoor
