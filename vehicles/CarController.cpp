#include "vehicles/CarController.h"

#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/TypeBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailEmitter.h"

namespace ravelmoor {

void CarController::Start() {
  carRB = GetComponent<Rigidbody>();
  if (!Object().Children().empty()) carBody = Object().Children().front();
  rightRotation = Quaternion::AngleAxis(maxBodyRoll, Vector3::Forward());
  leftRotation = Quaternion::AngleAxis(-maxBodyRoll, Vector3::Forward());
  normalRotation = Quaternion::Identity();
  if (GameManager* game = GameManager::instance.Get()) {
    game->inCar = true;
  } else {
    GetLog().WarningOnce("CarController.gameState",
                         "CarController: no GameManager to tell that the driver is in a vehicle");
  }
  CheckParked();
  wheelsIsGrounded.assign(tires.size(), 0);
}

// A parked vehicle switches itself off here, so its Start waits until boarding enables it.
void CarController::OnEnable() { CheckParked(); }

void CarController::CheckParked() {
  auto setTireColliders = [this](bool enabled) {
    for (const Ref<GameObject>& tire : tires) {
      if (!tire) continue;
      if (BoxCollider* collider = tire->GetComponent<BoxCollider>()) collider->SetEnabled(enabled);
    }
  };
  if (parked) {
    if (skidSound) skidSound->Object().SetActive(false);
    if (engineSound) engineSound->Object().SetActive(false);
    if (driver) driver->SetActive(false);
    setTireColliders(true);
    SetEnabled(false);
    return;
  }
  if (driver) driver->SetActive(true);
  setTireColliders(false);
}

void CarController::Update() {}
void CarController::FixedUpdate() {}
void CarController::Suspension() {}
void CarController::GroundCheck() {}
void CarController::CalculateCarVelocity() {}
void CarController::SetTirePosition(GameObject& tire, Vector3 targetPosition) {
  tire.GetTransform().SetPosition(targetPosition);
}
void CarController::GetPlayerInput() {}
void CarController::Movement() {}
void CarController::Acceleration() {}
void CarController::Turn() {}
void CarController::SidewaysDrag() {}
void CarController::Visuals() {}
void CarController::TireVisuals() {}
void CarController::BodyRoll() {}
void CarController::Vfx() {}
void CarController::ToggleSkidMarks(bool toggle) { (void)toggle; }
void CarController::ToggleSkidSmoke(bool toggle) { (void)toggle; }
void CarController::ToggleSkidSound(bool toggle) { (void)toggle; }
void CarController::EngineSound() {}

void CarController::Describe(TypeBuilder<CarController>& type) {
  type.Field("carId", &CarController::carId)
      .Field("TestMode", &CarController::TestMode)
      .Field("parked", &CarController::parked)
      .Header("References")
      .Field("carRB", &CarController::carRB)
      .Field("rayPoints", &CarController::rayPoints)
      .Field("driveable", &CarController::driveable)
      .Field("accelerationPoint", &CarController::accelerationPoint)
      .Field("tires", &CarController::tires)
      .Field("frontTireParents", &CarController::frontTireParents)
      .Field("skidMarks", &CarController::skidMarks)
      .Field("skidSmokes", &CarController::skidSmokes)
      .Field("engineSound", &CarController::engineSound)
      .Field("skidSound", &CarController::skidSound)
      .Field("carBody", &CarController::carBody)
      .Field("frontBarrier", &CarController::frontBarrier)
      .Field("driver", &CarController::driver)
      .Header("Suspension Settings")
      .Field("springStiffness", &CarController::springStiffness)
      .Field("damperStiffness", &CarController::damperStiffness)
      .Field("restLength", &CarController::restLength)
      .Field("springTravel", &CarController::springTravel)
      .Field("wheelRadius", &CarController::wheelRadius)
      .Field("wheelsIsGrounded", &CarController::wheelsIsGrounded)
      .Field("isGrounded", &CarController::isGrounded)
      .Header("Visuals")
      .Field("tireRotSpeed", &CarController::tireRotSpeed)
      .Field("maxStreeingAngle", &CarController::maxStreeingAngle)
      .Field("minSideSkidVelocity", &CarController::minSideSkidVelocity)
      .Field("maxBodyRoll", &CarController::maxBodyRoll)
      .Header("Input")
      .Field("moveInput", &CarController::moveInput)
      .Field("steerInput", &CarController::steerInput)
      .Header("Car Settings")
      .Field("acceleration", &CarController::acceleration)
      .Field("maxSpeed", &CarController::maxSpeed)
      .Field("deceleration", &CarController::deceleration)
      .Field("steerStrength", &CarController::steerStrength)
      .Field("turningCurve", &CarController::turningCurve)
      .Field("dragCoefficient", &CarController::dragCoefficient)
      .Field("brakingDeceleration", &CarController::brakingDeceleration)
      .Field("brakingDragCoefficient", &CarController::brakingDragCoefficient)
      .Header("Audio")
      .Field("minPitch", &CarController::minPitch)
      .Range(0, 1)
      .Field("maxPitch", &CarController::maxPitch)
      .Range(1, 5)
      .Header("Nearest Spawn Point")
      .Field("nearestSpawnPoint", &CarController::nearestSpawnPoint);
}

}  // namespace ravelmoor
