/*
 * Ties a wheel component to the physics system and answers where the wheel is. The simulated
 * contact and pose are written by VehicleWheels after a step and only read here.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ravelmoor {

void WheelCollider::Describe(TypeBuilder<WheelCollider>& type) {
  type.Field("radius", &WheelCollider::radius);
  type.Field("suspensionDistance", &WheelCollider::suspensionDistance);
  type.Field("suspensionSpring", &WheelCollider::suspensionSpring);
  type.Field("suspensionDamper", &WheelCollider::suspensionDamper);
  type.Field("maxSuspensionForce", &WheelCollider::maxSuspensionForce);
  type.Field("frictionSlip", &WheelCollider::frictionSlip);
  type.Field("rollInfluence", &WheelCollider::rollInfluence);
  type.Field("steerAngle", &WheelCollider::steerAngle);
  type.Field("motorTorque", &WheelCollider::motorTorque);
  type.Field("brakeTorque", &WheelCollider::brakeTorque);
}

void WheelCollider::OnEnable() {
  physics_ = &GetEngine().GetPhysics();
  physics_->Register(*this);
}

void WheelCollider::OnDisable() {
  if (physics_) physics_->Unregister(*this);
  // Contact is otherwise refreshed by stepping, so a disabled wheel could go on reporting its last
  // one.
  grounded_ = false;
}

void WheelCollider::OnDestroy() {
  if (physics_) physics_->Unregister(*this);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  // Without a body the wheel hangs at full travel, unsteered: a level mount at height 1 with 0.3
  // of travel puts it at 0.7.
  if (!body_) {
    position = GetTransform().Position() - GetTransform().Up() * suspensionDistance;
    rotation = GetTransform().Rotation();
    return;
  }
  position = posePosition_;
  rotation = poseRotation_;
}

Rigidbody* WheelCollider::FindBody() const {
  // The search starts at the wheel's own object and passes over bodies that are not simulated, so
  // a disabled one does not hide an active one further up.
  for (GameObject* node = &Object(); node; node = node->Parent()) {
    Rigidbody* body = node->GetComponent<Rigidbody>();
    if (body && body->IsSimulated()) return body;
  }
  return nullptr;
}

}  // namespace ravelmoor
