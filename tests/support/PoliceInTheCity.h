#pragma once

#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"
#include "platform/navigation/NavMeshAgent.h"
#include "police/AI_Police.h"
#include "police/AI_Test.h"
#include "police/PoolManager.h"
#include "vehicles/CarController.h"
#include "vehicles/PlayerSpawner.h"

// Police scenarios on the shipped run scene, for the tests and the benchmarks alike: pools of the
// shipped police templates, police vehicles brought in at a road, and a player that stands still.
namespace ravelmoor::testing {

// Road points at the city's edges, where the run scene's spawn points are.
inline constexpr Vector3 kNorthGate{-27, 0, 108};
inline constexpr Vector3 kSouthGate{27, 0, -108};
inline constexpr Vector3 kQuarry{108, 0, 27};

// The run scene's pool manager, before it fills at the next start-up point, with `cars` patrol
// cars and `vans` vans; its wrecks and explosions stay as the scene has them. A scene without
// one gets one with just the police.
inline PoolManager& AddPolicePools(Engine& engine, int cars, int vans) {
  PoolManager* pools = PoolManager::instance.Get();
  if (!pools) pools = &engine.GetWorld().CreateObject("PoolManager").AddComponent<PoolManager>();
  std::erase_if(pools->poolObjects, [](const PoolObject& entry) {
    return entry.objectName == "PoliceCar" || entry.objectName == "PoliceVan";
  });
  pools->poolObjects.push_back({"PoliceCar", 0, cars, engine.GetContent().GetTemplate("PoliceCar")});
  pools->poolObjects.push_back({"PoliceVan", 1, vans, engine.GetContent().GetTemplate("PoliceVan")});
  return *pools;
}

// A copy of a police template 0.8 above `road`, facing the player, in approach mode as the spawner
// starts it, or already handed over to the chase.
inline GameObject& BringInPolice(Engine& engine, std::string_view templateName, Vector3 road, bool chase) {
  const Vector3 position = road + Vector3{0, 0.8f, 0};
  const GameObject* player = PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr;
  const Vector3 toPlayer = player ? player->GetTransform().Position() - position : Vector3::Zero();
  GameObject& police = *engine.GetWorld().Instantiate(engine.GetContent().GetTemplate(templateName), position,
                                                      Quaternion::LookRotation(toPlayer.Normalized()));
  if (chase) {
    police.GetComponent<AI_Police>()->SetEnabled(true);
    police.GetComponent<NavMeshAgent>()->SetEnabled(false);
    police.GetComponent<AI_Test>()->SetEnabled(false);
  }
  return police;
}

// The player's vehicle stops driving and rolls to a stand on its springs: a parked target.
inline void HoldPlayer() {
  GameObject* player = PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr;
  if (CarController* car = player ? player->GetComponent<CarController>() : nullptr) car->parked = true;
}

}  // namespace ravelmoor::testing
