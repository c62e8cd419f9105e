#include "police/PoolManager.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace ravelmoor {

void PoolManager::Start() {
  GenerateObjectByNameAddToListByName("PoliceCar", policeCars);
  GenerateObjectByNameAddToListByName("PoliceVan", policeVans);
  GenerateObjectByNameAddToListByName("PoliceTank", policeTanks);
  GenerateObjectByNameAddToListByName("BurnedPolice", burnedPoliceCars);
  GenerateObjectByNameAddToListByName("BurnedPoliceVan", burnedPoliceVans);
  GenerateObjectByNameAddToListByName("Boom", booms);
}

void PoolManager::GenerateObjectByNameAddToListByName(std::string_view nameOfObj,
                                                      std::vector<Ref<GameObject>>& listInWhichToAdd) {
  for (const PoolObject& entry : poolObjects) {
    if (entry.objectName != nameOfObj) continue;
    for (int copy = 0; copy < entry.poolAmount; ++copy) {
      // A copy of an active template wakes and is switched off at once: effects that must stay
      // silent on their first activation count on that.
      GameObject* pooled = GetWorld().Instantiate(entry.objectTemplate);
      if (!pooled) break;
      pooled->SetActive(false);
      listInWhichToAdd.emplace_back(pooled);
    }
  }
}

GameObject* PoolManager::GetSpawnedObject(const std::vector<Ref<GameObject>>& listWhereToGet) const {
  for (const Ref<GameObject>& pooled : listWhereToGet) {
    GameObject* copy = pooled.Get();
    if (copy && !copy->IsActiveInHierarchy()) return copy;
  }
  return nullptr;
}

void PoolManager::Describe(TypeBuilder<PoolManager>& type) {
  type.Field("poolObjects", &PoolManager::poolObjects)
      .Field("policeCars", &PoolManager::policeCars)
      .Field("policeVans", &PoolManager::policeVans)
      .Field("policeTanks", &PoolManager::policeTanks)
      .Field("burnedPoliceCars", &PoolManager::burnedPoliceCars)
      .Field("burnedPoliceVans", &PoolManager::burnedPoliceVans)
      .Field("booms", &PoolManager::booms);
}

}  // namespace ravelmoor
