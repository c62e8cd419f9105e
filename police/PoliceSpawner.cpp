#include "police/PoliceSpawner.h"

#include <algorithm>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Log.h"
#include "platform/TypeBuilder.h"

namespace ravelmoor {

void PoliceSpawner::Start() { Invoke("SpawnPolice", 3); }

void PoliceSpawner::SpawnPolice() {
  if (LevelManager* run = LevelManager::Instance.Get()) {
    const float half = run->maxHeat * 0.5f;
    // Both half-way tests are strict: at exactly half the tick spawns nothing.
    if (run->heat < half) SpawnCar();
    if (run->heat > half && run->heat < run->maxHeat) SpawnVan();
    if (run->heat >= run->maxHeat) SpawnTank();
  } else {
    GetLog().WarningOnce("PoliceSpawner.run", "PoliceSpawner: no LevelManager in the scene to read the heat from");
  }
  // A shortened interval takes effect from the tick after this one.
  Invoke("SpawnPolice", policeSpawnTime);
}

void PoliceSpawner::SpawnFrom(int& poolSpawns) {
  const GameManager* game = GameManager::instance.Get();
  if (!game || game->paused || game->dead) return;
  if (static_cast<int>(policeCars.size()) >= numberOfCarsToSpawn) return;
  ++poolSpawns;
}

void PoliceSpawner::RemoveGOfromList(GameObject& Go) {
  const auto found = std::find_if(policeCars.begin(), policeCars.end(),
                                  [&Go](const Ref<GameObject>& car) { return car.Get() == &Go; });
  if (found != policeCars.end()) policeCars.erase(found);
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
  type.Method("SpawnPolice", &PoliceSpawner::SpawnPolice)
      .Method("SpawnCar", &PoliceSpawner::SpawnCar)
      .Method("SpawnVan", &PoliceSpawner::SpawnVan)
      .Method("SpawnTank", &PoliceSpawner::SpawnTank)
      .Method("SpawnHelicopters", &PoliceSpawner::SpawnHelicopters);
}

}  // namespace ravelmoor
