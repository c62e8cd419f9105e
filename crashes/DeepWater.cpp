#include "crashes/DeepWater.h"

#include "crashes/EnemyCollisionCheck.h"
#include "crashes/PlayerCollisionCheck.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

// No explosion: a vehicle under water does not burn. What sinks without crash handling (loose
// pieces, wrecks, drums) comes to rest on the bed.
void DeepWater::OnTriggerEnter(GameObject& other) {
  if (PlayerCollisionCheck* vehicle = other.GetComponent<PlayerCollisionCheck>()) {
    vehicle->HideThisGO();
  } else if (EnemyCollisionCheck* police = other.GetComponent<EnemyCollisionCheck>()) {
    police->HideThisGO();
  }
}

void DeepWater::Describe(TypeBuilder<DeepWater>& type) { (void)type; }

}  // namespace ravelmoor
