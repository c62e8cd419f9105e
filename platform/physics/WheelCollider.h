#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Quaternion.h"

namespace ravelmoor {

class Physics;
class Rigidbody;

// A ray-cast wheel on a child of a Rigidbody's object. The suspension hangs from the object's
// position along its down axis; the wheel turns about the object's up axis by the steer angle.
class WheelCollider : public Component {
 public:
  float radius = 0.4f;               // world units
  float suspensionDistance = 0.3f;   // travel below the mount point at rest, world units
  float suspensionSpring = 35000;    // newtons per metre; 35,000 for a 1,500 kg car
  float suspensionDamper = 4500;     // newton seconds per metre
  float maxSuspensionForce = 60000;  // newtons
  float frictionSlip = 1.5f;         // tyre grip: the largest friction force over the wheel's load
  float rollInfluence = 0.1f;        // 0 to 1: how much the side forces roll the body

  float steerAngle = 0;   // degrees; positive turns toward the right
  float motorTorque = 0;  // newton metres; positive drives forward
  float brakeTorque = 0;  // newton metres

  static void Describe(TypeBuilder<WheelCollider>& type);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool isGrounded() const { return grounded_; }
  // The wheel centre and its orientation (steer and spin included) after the last step.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

 private:
  friend class Physics;
  friend class VehicleWheels;
  // The nearest simulated body on this object or above it.
  Rigidbody* FindBody() const;
  Physics* physics_ = nullptr;
  Rigidbody* body_ = nullptr;  // set while the wheel is on a simulated body
  int wheelIndex_ = -1;
  bool grounded_ = false;
  Vector3 posePosition_;
  Quaternion poseRotation_;
};

}  // namespace ravelmoor
