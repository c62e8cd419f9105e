/*
 * Sets the GameManager's inCar flag when the object starts, or logs one warning if there is no
 * GameManager; nothing here clears the flag again.
 */
#include "game/PlayerVehicleStandIn.h"

#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/TypeBuilder.h"

namespace ravelmoor {

void PlayerVehicleStandIn::Start() {
  if (GameManager* game = GameManager::instance.Get()) {
    game->inCar = true;
  } else {
    GetLog().WarningOnce("PlayerVehicleStandIn.gameState",
                         "PlayerVehicleStandIn: no GameManager to tell that the driver is in a vehicle");
  }
}

void PlayerVehicleStandIn::Describe(TypeBuilder<PlayerVehicleStandIn>& type) { (void)type; }

}  // namespace ravelmoor
