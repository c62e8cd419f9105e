/*
 * Fills six lists with inactive copies and hands them out by searching for one that is not active.
 * No list of free copies is kept: the active state of each object is the only record, so a caller
 * must activate what it gets before asking again, or it receives the same copy twice. Each request
 * also updates the usage figures, which TellUse writes to the log once at the end.
 */
#include "police/PoolManager.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace ravelmoor {

void PoolManager::Start() {
  scene_ = GetWorld().ActiveSceneName();
  GenerateObjectByNameAddToListByName("PoliceCar", policeCars);
  GenerateObjectByNameAddToListByName("PoliceVan", policeVans);
  GenerateObjectByNameAddToListByName("PoliceTank", policeTanks);
  GenerateObjectByNameAddToListByName("BurnedPolice", burnedPoliceCars);
  GenerateObjectByNameAddToListByName("BurnedPoliceVan", burnedPoliceVans);
  GenerateObjectByNameAddToListByName("Boom", booms);
}

// Entries with the same name add up in one list, and a name without an entry leaves its pool
// empty, which later shows as refused requests.
void PoolManager::GenerateObjectByNameAddToListByName(std::string_view nameOfObj,
                                                      std::vector<Ref<GameObject>>& listInWhichToAdd) {
  for (const PoolObject& entry : poolObjects) {
    if (entry.objectName != nameOfObj) continue;
    for (int copy = 0; copy < entry.poolAmount; ++copy) {
      // A copy of an active template wakes and is switched off at once: effects that must stay
      // silent on their first activation count on that.
      GameObject* pooled = GetWorld().Instantiate(entry.objectTemplate);
      // A failed copy ends this entry only; later entries of the same name are still tried.
      if (!pooled) break;
      pooled->SetActive(false);
      listInWhichToAdd.emplace_back(pooled);
    }
  }
}

GameObject* PoolManager::GetSpawnedObject(const std::vector<Ref<GameObject>>& listWhereToGet) const {
  GameObject* found = nullptr;
  int taken = 0;
  // The search goes on past the first free copy because the count of taken ones needs the whole
  // list. Destroyed copies count as neither free nor taken.
  for (const Ref<GameObject>& pooled : listWhereToGet) {
    GameObject* copy = pooled.Get();
    if (!copy) continue;
    if (copy->IsActiveInHierarchy()) {
      ++taken;
    } else if (!found) {
      found = copy;
    }
  }
  // The pool is recognised by the address of its list, so a copy of the list would still be
  // searched but leave no figures.
  for (std::size_t pool = 0; pool < use_.size(); ++pool) {
    if (ListOf(pool) != &listWhereToGet) continue;
    PoolUse& use = use_[pool];
    // With 3 of 5 copies active the request records 4; with all 5 active it records 5 and one
    // refusal.
    use.mostInUse = std::max(use.mostInUse, taken + (found ? 1 : 0));
    if (!found) ++use.refused;
  }
  return found;
}

const std::vector<Ref<GameObject>>* PoolManager::ListOf(std::size_t pool) const {
  // The order must match kPoolNames, since one index serves the names, these lists and use_.
  const std::array<const std::vector<Ref<GameObject>>*, kPoolNames.size()> lists{
      &policeCars, &policeVans, &policeTanks, &burnedPoliceCars, &burnedPoliceVans, &booms};
  return pool < lists.size() ? lists[pool] : nullptr;
}

int PoolManager::IndexOf(std::string_view pool) const {
  for (std::size_t i = 0; i < kPoolNames.size(); ++i) {
    if (kPoolNames[i] == pool) return static_cast<int>(i);
  }
  return -1;
}

int PoolManager::MostInUse(std::string_view pool) const {
  const int i = IndexOf(pool);
  return i < 0 ? 0 : use_[static_cast<std::size_t>(i)].mostInUse;
}

int PoolManager::RequestsRefused(std::string_view pool) const {
  const int i = IndexOf(pool);
  return i < 0 ? 0 : use_[static_cast<std::size_t>(i)].refused;
}

int PoolManager::Copies(std::string_view pool) const {
  const int i = IndexOf(pool);
  return i < 0 ? 0 : static_cast<int>(ListOf(static_cast<std::size_t>(i))->size());
}

void PoolManager::OnDestroy() {
  if (!GetWorld().ShuttingDown()) TellUse();
}

void PoolManager::TellUse() {
  // Both OnQuit and OnDestroy can lead here; the flag keeps the report to one line.
  if (told_) return;
  told_ = true;
  std::string line = "PoolManager in " + scene_ + ": most copies in use";
  for (std::size_t pool = 0; pool < kPoolNames.size(); ++pool) {
    const PoolUse& use = use_[pool];
    line += (pool ? ", " : " ") + std::string(kPoolNames[pool]) + " " + std::to_string(use.mostInUse) + " of " +
            std::to_string(ListOf(pool)->size());
    if (use.refused) line += " (" + std::to_string(use.refused) + " requests found none free)";
  }
  GetLog().Info(line);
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
