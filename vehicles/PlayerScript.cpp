/*
 * Drives a vehicle through four wheel colliders, with input and physics kept apart. Update stores
 * the axes each frame, and FixedUpdate uses the latest horizontal value to steer, then sets the
 * rear torque, then moves the wheel models to match the colliders. Start must run first, because
 * it finds the body that takes the sideways push and fills the front wheel list that the full-lock
 * step walks. Missing wheels or a missing body are reported once and then skipped.
 */
#include "vehicles/PlayerScript.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace ravelmoor {

void PlayerScript::Start() {
  rb = GetComponent<Rigidbody>();
  if (!rb) {
    GetLog().WarningOnce("PlayerScript.rb", "PlayerScript on " + Object().Path() +
                                                ": no Rigidbody on the same object, so it cannot be pushed; add one");
  } else if (COM) {
    // The body reads its centre of mass in its own axes, yet takes COM's world position, as the
    // handling was tuned: right only for a vehicle that starts unturned at the world origin. A
    // template therefore keeps COM a little below its own origin and is placed near the world's.
    rb->centerOfMass = COM->GetTransform().Position();
  }
  if (!frontLeftWheel || !frontRightWheel || !rearLeftWheel || !rearRightWheel) {
    GetLog().WarningOnce("PlayerScript.wheels", "PlayerScript on " + Object().Path() +
                                                    ": set all four wheel colliders; a missing one neither "
                                                    "steers nor drives");
  }
  // Unset wheels are added too, so each position in the lists keeps its meaning; code that walks
  // them must check for null, as Steer does.
  wheelColliders.push_back(frontLeftWheel);
  wheelColliders.push_back(frontRightWheel);
  wheelColliders.push_back(rearLeftWheel);
  wheelColliders.push_back(rearRightWheel);
  wheels.push_back(frontLeftWheelModel);
  wheels.push_back(frontRightWheelModel);
  wheels.push_back(rearLeftWheelModel);
  wheels.push_back(rearRightWheelModel);
  frontWheelColliders.push_back(frontLeftWheel);
  frontWheelColliders.push_back(frontRightWheel);
}

void PlayerScript::Update() {
  const Input& input = GetEngine().GetInput();
  horizontalInput = input.GetAxis("Horizontal");
  verticalInput = input.GetAxis("Vertical");
}

void PlayerScript::FixedUpdate() {
  Steer();
  Drive();
  UpdateWheels();
}

// Each front wheel at full lock adds its own turn and push, so both together act twice a step.
void PlayerScript::Steer() {
  // Both wheels get the same angle: with a maximum of 30, an input of −0.5 gives −15 degrees.
  const float angle = horizontalInput * maxSteeringAngle;
  if (frontLeftWheel) frontLeftWheel->steerAngle = angle;
  if (frontRightWheel) frontRightWheel->steerAngle = angle;
  for (const Ref<WheelCollider>& wheel : frontWheelColliders) {
    if (!wheel) continue;
    // Only full lock passes: with a maximum of 30, an input of 0.9 gives 27 and is skipped, while
    // 1 gives 30 and goes on.
    if (wheel->steerAngle < maxSteeringAngle && wheel->steerAngle > -maxSteeringAngle) continue;
    GetLog().Info("Steering angle is at max");
    // Turns the transform itself by a fixed amount per wheel and step, without scaling by time. A
    // rotateSpeed of 0.5 with both front wheels set yields 1 degree per step, so changing the
    // physics rate changes how fast the vehicle yaws.
    GetTransform().Rotate(Vector3::Up(), horizontalInput * rotateSpeed, Space::Self);
    PushAgainstTurn();
  }
}

void PlayerScript::PushAgainstTurn() {
  // Without a body the extra yaw in Steer still happens; only the push is dropped.
  if (!rb) return;
  const Vector3 right = GetTransform().Right();
  if (horizontalInput > 0) {
    // A right turn pushes left and a left turn pushes right. With both front wheels set, a
    // sideForce of 2,000 adds up to 4,000 newtons in the step.
    rb->AddForce(-right * sideForce, ForceMode::Force);
    GetLog().Info("Force On right Side");
  } else if (horizontalInput < 0) {
    rb->AddForce(right * sideForce, ForceMode::Force);
    GetLog().Info("Force On left Side");
  }
}

// Full throttle whatever the input: the vehicle always drives.
void PlayerScript::Drive() {
  if (rearLeftWheel) rearLeftWheel->motorTorque = motorForce;
  if (rearRightWheel) rearRightWheel->motorTorque = motorForce;
}

void PlayerScript::UpdateWheels() {
  UpdateWheelPose(frontLeftWheel.Get());
  UpdateWheelPose(frontRightWheel.Get());
  UpdateWheelPose(rearLeftWheel.Get());
  UpdateWheelPose(rearRightWheel.Get());
}

// The wheel's model is the collider object's first child.
void PlayerScript::UpdateWheelPose(WheelCollider* wheelCollider) {
  // The child check must come before front(), which is undefined on an empty list; a collider
  // without a model still steers and drives.
  if (!wheelCollider || wheelCollider->Object().Children().empty()) return;
  Vector3 position;
  Quaternion rotation;
  // Fills both variables with the wheel's pose in world space, so the model is placed in world
  // space as well, whatever its parent's transform.
  wheelCollider->GetWorldPose(position, rotation);
  wheelCollider->Object().Children().front()->GetTransform().SetPositionAndRotation(position, rotation);
}

void PlayerScript::Describe(TypeBuilder<PlayerScript>& type) {
  // The input values and the cached body are left out, since Update and Start set them at run
  // time.
  type.Field("motorForce", &PlayerScript::motorForce)
      .Field("sideForce", &PlayerScript::sideForce)
      .Field("maxSteeringAngle", &PlayerScript::maxSteeringAngle)
      .Field("rotateSpeed", &PlayerScript::rotateSpeed)
      .Field("frontLeftWheel", &PlayerScript::frontLeftWheel)
      .Field("frontRightWheel", &PlayerScript::frontRightWheel)
      .Field("rearLeftWheel", &PlayerScript::rearLeftWheel)
      .Field("rearRightWheel", &PlayerScript::rearRightWheel)
      .Field("frontLeftWheelModel", &PlayerScript::frontLeftWheelModel)
      .Field("frontRightWheelModel", &PlayerScript::frontRightWheelModel)
      .Field("rearLeftWheelModel", &PlayerScript::rearLeftWheelModel)
      .Field("rearRightWheelModel", &PlayerScript::rearRightWheelModel)
      .Field("COM", &PlayerScript::COM)
      .Field("wheelColliders", &PlayerScript::wheelColliders)
      .Field("wheels", &PlayerScript::wheels)
      .Field("frontWheelColliders", &PlayerScript::frontWheelColliders)
      .Field("groundCheckTransform", &PlayerScript::groundCheckTransform)
      .Field("groundCheckRadius", &PlayerScript::groundCheckRadius)
      .Field("groundLayer", &PlayerScript::groundLayer);
}

}  // namespace ravelmoor
