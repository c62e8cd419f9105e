#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

class CarController;
template <class T>
class TypeBuilder;

// On every vehicle the driver on foot can take over: boarding wakes the parked CarController,
// hides the driver inside and makes the vehicle the player.
class DriveAbleScriptHandler : public Component {
 public:
  Ref<CarController> carController;  // the vehicle's own, found at start-up

  void Start() override;
  // The driver's object rides at the vehicle's origin from here on, so whatever followed him
  // follows the vehicle.
  void SetupDriveableVehicle(GameObject& driver);

  static void Describe(TypeBuilder<DriveAbleScriptHandler>& type);

 private:
  void FindCarController();
};

}  // namespace ravelmoor
