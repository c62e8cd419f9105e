#pragma once

#include "game/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor::testing {

// The run manager's tests need only what a vehicle's start-up tells the game state: the driver
// sits in a vehicle. This stands in for the whole raycast vehicle in the test run scene.
class PlayerVehicleStandIn : public Component {
 public:
  void Start() override {
    if (GameManager* game = GameManager::instance.Get()) game->inCar = true;
  }
  static void Describe(TypeBuilder<PlayerVehicleStandIn>& type) { (void)type; }
};

}  // namespace ravelmoor::testing
