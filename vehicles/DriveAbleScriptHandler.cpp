/*
 * Hands a parked vehicle over to the driver on foot. DummyController calls SetupDriveableVehicle
 * when he enters the trigger of an object tagged "Player"; this readies the CarController, makes
 * the vehicle the spawner's player and stows his object inside it.
 */
#include "vehicles/DriveAbleScriptHandler.h"

#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "vehicles/CarController.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {

void DriveAbleScriptHandler::Start() { FindCarController(); }

// A failed search leaves carController null, so the next boarding looks again.
void DriveAbleScriptHandler::FindCarController() {
  carController = GetComponent<CarController>();
  if (!carController) {
    GetLog().WarningOnce("DriveAbleScriptHandler.carController",
                         "DriveAbleScriptHandler on " + Object().Path() +
                             ": no CarController on the object, so it cannot be boarded; add one");
  }
}

void DriveAbleScriptHandler::SetupDriveableVehicle(GameObject& driver) {
  // The driver can walk in before this component's own start-up has run.
  if (!carController) FindCarController();
  CarController* car = carController.Get();
  if (!car) return;

  // Must be cleared before SetEnabled below: CheckParked runs on enabling and would disable a
  // vehicle still marked as parked.
  car->parked = false;
  car->SetTireColliders(false);
  // CheckParked turned these objects off and does not turn them on again.
  if (car->engineSound) car->engineSound->Object().SetActive(true);
  if (car->skidSound) car->skidSound->Object().SetActive(true);
  if (PlayerSpawner* spawner = PlayerSpawner::instance.Get()) {
    spawner->player = &Object();
  } else {
    GetLog().WarningOnce("DriveAbleScriptHandler.playerSpawner",
                         "DriveAbleScriptHandler on " + Object().Path() +
                             ": no PlayerSpawner in the scene to name the boarded vehicle as the player");
  }
  driver.SetParent(&Object());
  // Local to the new parent, so zero is the vehicle's own origin; set before SetParent, it would
  // be measured from the old parent.
  driver.GetTransform().SetLocalPosition(Vector3());
  driver.GetTransform().SetLocalRotation(Quaternion::Identity());
  // Switches off the whole object, not just its looks, so his own walking stops as well.
  driver.SetActive(false);
  car->SetEnabled(true);
  if (GameManager* game = GameManager::instance.Get()) {
    game->inCar = true;
  } else {
    GetLog().WarningOnce("DriveAbleScriptHandler.gameState",
                         "DriveAbleScriptHandler: no GameManager to tell that the driver is in a vehicle");
  }
  GetLog().Info("Chal na yar muka na");
}

void DriveAbleScriptHandler::Describe(TypeBuilder<DriveAbleScriptHandler>& type) {
  type.Field("carController", &DriveAbleScriptHandler::carController);
}

}  // namespace ravelmoor
