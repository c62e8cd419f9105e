#pragma once

#include "platform/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Stands in for the player's vehicle until vehicles drive: like a vehicle's start-up, it tells
// the game state that the driver sits in a vehicle.
class PlayerVehicleStandIn : public Component {
 public:
  void Start() override;

  static void Describe(TypeBuilder<PlayerVehicleStandIn>& type);
};

}  // namespace ravelmoor
