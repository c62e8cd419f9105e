/*
 * Registers the seven component types of this folder with the given registry, pairing each class
 * with a text name. That name is separate from the C++ identifier, so renaming a class must leave
 * its string alone or existing content stops matching.
 */
#include "vehicles/VehicleTypes.h"

#include "platform/core/TypeRegistry.h"
#include "vehicles/CarController.h"
#include "vehicles/DisplayVehicle.h"
#include "vehicles/DriveAbleScriptHandler.h"
#include "vehicles/DummyController.h"
#include "vehicles/MyInputManager.h"
#include "vehicles/PlayerScript.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {

void RegisterVehicleTypes(TypeRegistry& types) {
  types.Register<PlayerSpawner>("PlayerSpawner");
  types.Register<CarController>("CarController");
  types.Register<MyInputManager>("MyInputManager");
  types.Register<DriveAbleScriptHandler>("DriveAbleScriptHandler");
  types.Register<DummyController>("DummyController");
  types.Register<PlayerScript>("PlayerScript");
  types.Register<DisplayVehicle>("DisplayVehicle");
}

}  // namespace ravelmoor
