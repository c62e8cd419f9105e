/*
 * Drives the player's vehicle from one fixed step to the next. Update puts the steering and
 * throttle into fields, and FixedUpdate uses them in a set order: springs, ground check, velocity,
 * brake, driving forces, then visuals and sound. Most of these steps hand the whole controller to
 * RaycastVehicle, which works on its fields as a friend; the choice between driving on and backing
 * off is made here. CheckParked splits the two lives of the vehicle, standing disabled on its tyre
 * colliders or driven with them off.
 */
#include "vehicles/CarController.h"

#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailEmitter.h"
#include "platform/ui/TouchControls.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/MyInputManager.h"
#include "vehicles/RaycastVehicle.h"

namespace ravelmoor {

void CarController::Start() {
  carRB = GetComponent<Rigidbody>();
  // The first child replaces whatever carBody was set to; the set value lasts only when there are
  // no children.
  if (!Object().Children().empty()) carBody = Object().Children().front();
  // Worked out once, so changing maxBodyRoll afterwards does not alter these leans.
  rightRotation = Quaternion::AngleAxis(maxBodyRoll, Vector3::Forward());
  leftRotation = Quaternion::AngleAxis(-maxBodyRoll, Vector3::Forward());
  normalRotation = Quaternion::Identity();
  // The counterpart of DummyController's Start, which clears inCar for a driver on foot.
  if (GameManager* game = GameManager::instance.Get()) {
    game->inCar = true;
  } else {
    GetLog().WarningOnce("CarController.gameState",
                         "CarController: no GameManager to tell that the driver is in a vehicle");
  }
  CheckParked();
  // One flag a tyre, all off the ground to begin with; whatever the field held before is dropped.
  wheelsIsGrounded.assign(tires.size(), 0);
  if (springTravel <= 0 && !rayPoints.empty()) {
    GetLog().Error("CarController on " + Object().Path() +
                   ": springTravel must be above 0 (it scales the compression), so the springs push nothing");
  }
}

// A parked vehicle switches itself off here, so its Start waits until boarding enables it.
void CarController::OnEnable() { CheckParked(); }

void CarController::SetTireColliders(bool enabled) {
  for (const Ref<GameObject>& tire : tires) {
    // The list starts out as four empty references, so unset places are passed over.
    if (!tire) continue;
    if (BoxCollider* collider = tire->GetComponent<BoxCollider>()) collider->SetEnabled(enabled);
  }
}

// Called from both OnEnable and Start, so it must do no harm when run twice. The driven branch
// does not wake the sound objects the parked one put to sleep; boarding does that in
// SetupDriveableVehicle.
void CarController::CheckParked() {
  if (parked) {
    if (skidSound) skidSound->Object().SetActive(false);
    if (engineSound) engineSound->Object().SetActive(false);
    if (driver) driver->SetActive(false);
    SetTireColliders(true);
    // Boarding has to clear parked before enabling the component, or OnEnable would come back here
    // and switch it off again.
    SetEnabled(false);
    return;
  }
  if (driver) driver->SetActive(true);
  SetTireColliders(false);
}

void CarController::Update() {
  // In TestMode the input fields keep the values they were given.
  if (!TestMode) GetPlayerInput();
}

void CarController::FixedUpdate() {
  // Runs ahead of both early returns, so the springs are worked out in TestMode and during a pause
  // as well.
  Suspension();
  if (TestMode) return;
  GroundCheck();
  const GameManager* game = GameManager::instance.Get();
  if (game && game->paused) {
    if (engineSound) engineSound->mute = true;
    if (skidSound) skidSound->mute = true;
    // A kinematic body ignores forces, which holds the vehicle in place through the pause. The
    // flag is written again on every running step, so a value set elsewhere does not last while
    // the vehicle drives.
    if (carRB) carRB->isKinematic = true;
    return;
  }
  if (engineSound) engineSound->mute = false;
  if (carRB) carRB->isKinematic = false;
  // Must come before Movement, as Acceleration compares this step's velocity with the backing-off
  // limit. ReadBrake has to precede it too, since both the drive and the sideways drag depend on
  // the brake.
  CalculateCarVelocity();
  ReadBrake();
  Movement();
  Visuals();
  EngineSound();
}

void CarController::Suspension() { RaycastVehicle::Suspension(*this); }
void CarController::GroundCheck() { RaycastVehicle::GroundCheck(*this); }
void CarController::CalculateCarVelocity() { RaycastVehicle::CalculateCarVelocity(*this); }

// Backing off starts only from rest, so braking through a slide at speed is what it always was.
void CarController::ReadBrake() {
  // Read once and kept, so that drive and drag agree within a step.
  brakeHeld = GetEngine().GetUi().Touch().IsHeld("Brake");
  if (!brakeHeld) {
    // Letting go is the only thing here that ends backing off; gathering speed backwards does not.
    // A brake held through a slide until the vehicle slows below kAtRest starts it without a
    // second press. Speeds are compared squared: 0.8 gives 0.64, under 1, and counts as standing,
    // while 1.2 gives 1.44 and does not.
    backingOff = false;
  } else if (!backingOff && carRB && carRB->velocity().SquaredLength() < kAtRest * kAtRest) {
    backingOff = true;
  }
}

void CarController::SetTirePosition(GameObject& tire, Vector3 targetPosition) {
  tire.GetTransform().SetPosition(targetPosition);
}

void CarController::GetPlayerInput() {
  // There is no throttle control: a vehicle that is not parked is always at full drive.
  moveInput = parked ? 0.0f : 1.0f;
  if (const MyInputManager* input = MyInputManager::Instance.Get()) {
    steerInput = input->steerInput;
    return;
  }
  // Cleared so that the last steering read does not go on turning the vehicle once the input
  // manager is gone.
  steerInput = 0;
  GetLog().WarningOnce("CarController.input",
                       "CarController: no MyInputManager in the scene, so the vehicle drives straight on; add one "
                       "to the run scene");
}

void CarController::Movement() {
  // With too few wheels down there is no drive, steering or sideways drag, and the vehicle flies
  // on as it left the ground.
  if (!isGrounded) return;
  Acceleration();
  Turn();
  SidewaysDrag();
}

void CarController::Acceleration() {
  if (!backingOff) {
    RaycastVehicle::Acceleration(*this);
    return;
  }
  // Local z points forwards, so its negative is the speed backwards. With maxSpeed at 100 the push
  // stops at 25 units per second; the vehicle may still roll on.
  if (!carRB || !accelerationPoint || -currentCarVelocity.z >= maxSpeed * kBackOffShare) return;
  // Acceleration mode leaves mass out, so the same setting moves a heavy and a light vehicle
  // alike. The minus sign turns the ordinary drive around.
  carRB->AddForceAtPosition(GetTransform().Forward() * -(acceleration * moveInput),
                            accelerationPoint->GetTransform().Position(), ForceMode::Acceleration);
}
void CarController::Turn() { RaycastVehicle::Turn(*this); }

void CarController::SidewaysDrag() {
  // Holding the brake swaps the sideways drag instead of slowing the vehicle directly: with the
  // defaults, 0.5 in place of 1, it grips half as much and slides.
  RaycastVehicle::SidewaysDrag(*this, brakeHeld ? brakingDragCoefficient : dragCoefficient);
}

void CarController::Visuals() { RaycastVehicle::Visuals(*this); }
void CarController::TireVisuals() { RaycastVehicle::TireVisuals(*this); }
void CarController::BodyRoll() { RaycastVehicle::BodyRoll(*this); }
void CarController::Vfx() { RaycastVehicle::Vfx(*this); }
void CarController::ToggleSkidMarks(bool toggle) { RaycastVehicle::ToggleSkidMarks(*this, toggle); }
void CarController::ToggleSkidSmoke(bool toggle) { RaycastVehicle::ToggleSkidSmoke(*this, toggle); }
void CarController::ToggleSkidSound(bool toggle) { RaycastVehicle::ToggleSkidSound(*this, toggle); }
void CarController::EngineSound() { RaycastVehicle::EngineSound(*this); }

// Lists the public settings and state only; the velocity, brake state and lean rotations are
// private and are worked out afresh at run time.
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
