#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

class Rigidbody;
class WheelCollider;
template <class T>
class TypeBuilder;

// A simpler vehicle on the physics engine's wheel colliders: the rear wheels always drive, the
// front wheels steer from the "Horizontal" axis, and at full lock the vehicle also yaws and is
// pushed sideways directly. A template may carry it instead of CarController.
class PlayerScript : public Component {
 public:
  float motorForce = 1000;      // newton metres on each rear wheel; 1,000 for a 1,000 kg car
  float sideForce = 0;          // newtons pushed against the turn at full lock; ~2,000
  float maxSteeringAngle = 30;  // front wheels at full input, degrees
  float rotateSpeed = 0;        // extra yaw per physics step at full lock, degrees; ~0.5

  Ref<WheelCollider> frontLeftWheel;
  Ref<WheelCollider> frontRightWheel;
  Ref<WheelCollider> rearLeftWheel;
  Ref<WheelCollider> rearRightWheel;
  Ref<GameObject> frontLeftWheelModel;
  Ref<GameObject> frontRightWheelModel;
  Ref<GameObject> rearLeftWheelModel;
  Ref<GameObject> rearRightWheelModel;

  Ref<GameObject> COM;                             // marks the centre of mass
  std::vector<Ref<WheelCollider>> wheelColliders;  // all four, front left first; filled at start-up
  std::vector<Ref<GameObject>> wheels;             // the four models in the same order
  std::vector<Ref<WheelCollider>> frontWheelColliders;

  // Kept for the designers' ground check; nothing reads them.
  Ref<GameObject> groundCheckTransform;
  float groundCheckRadius = 0;
  LayerMask groundLayer;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void Steer();
  void Drive();
  void UpdateWheels();
  void UpdateWheelPose(WheelCollider* wheelCollider);

  float HorizontalInput() const { return horizontalInput; }
  float VerticalInput() const { return verticalInput; }

  static void Describe(TypeBuilder<PlayerScript>& type);

 private:
  void PushAgainstTurn();

  float horizontalInput = 0;  // -1 to 1
  float verticalInput = 0;    // read every frame; no step uses it
  Ref<Rigidbody> rb;
};

}  // namespace ravelmoor
