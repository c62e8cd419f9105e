/*
 * Lets game code read and drive a body whose Bullet counterpart is held in state_. Enabling
 * registers the component with the engine's Physics, disabling unregisters it, and destruction
 * makes Physics forget it. Velocities go straight to and from the Bullet body, whereas forces and
 * torques only add up in pending_ until a physics step takes them up. Kinematic bodies report zero
 * velocity and ignore velocities, forces and torques.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletState.h"
#include "platform/physics/Physics.h"
#include "platform/physics/VehicleWheels.h"

namespace ravelmoor {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (physics_ && state_) physics_->Forget(*this);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
  type.Field("mass", &Rigidbody::mass);
  type.Field("drag", &Rigidbody::drag);
  type.Field("angularDrag", &Rigidbody::angularDrag);
  type.Field("useGravity", &Rigidbody::useGravity);
  type.Field("isKinematic", &Rigidbody::isKinematic);
  type.Field("centerOfMass", &Rigidbody::centerOfMass);
}

void Rigidbody::OnEnable() { GetEngine().GetPhysics().Register(*this); }

void Rigidbody::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  if (physics_) physics_->Forget(*this);
}

bool Rigidbody::IsSimulated() const { return state_ && state_->registered; }

// A body enabled this frame enters the simulation at the next step; code that reads or sets its
// motion before then brings that forward.
void Rigidbody::EnterSimulationNow() const {
  // This applies every waiting structural change, not just this body's.
  if (physics_ && state_ && state_->registered && !state_->inWorld) physics_->ApplyStructureChanges();
}

Vector3 Rigidbody::velocity() const {
  EnterSimulationNow();
  if (!state_ || !state_->inWorld || isKinematic) return Vector3::Zero();
  return FromBullet(state_->rigid->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 value) {
  EnterSimulationNow();
  if (!state_ || !state_->inWorld || isKinematic) return;
  // Bullet does not move a sleeping body, so a non-zero velocity has to wake it; setting zero lets
  // it sleep on.
  if (value != Vector3::Zero()) state_->rigid->activate();
  state_->rigid->setLinearVelocity(ToBullet(value));
}

Vector3 Rigidbody::angularVelocity() const {
  EnterSimulationNow();
  if (!state_ || !state_->inWorld || isKinematic) return Vector3::Zero();
  return FromBullet(state_->rigid->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
  EnterSimulationNow();
  if (!state_ || !state_->inWorld || isKinematic) return;
  if (value != Vector3::Zero()) state_->rigid->activate();
  state_->rigid->setAngularVelocity(ToBullet(value));
}

// The simulation's pose is the transform's unless code moved the object since the last step.
bool Rigidbody::BodyPoseIsCurrent() const {
  return state_ && state_->inWorld && PoseSignature(Object()) == state_->poseSignature;
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (BodyPoseIsCurrent()) return FromBullet(state_->rigid->getCenterOfMassPosition());
  const Transform& transform = GetTransform();
  // For a body at (0, 2, 0), unrotated, with centerOfMass (0, -0.5, 0), this gives (0, 1.5, 0).
  // The transform's scale plays no part.
  return transform.Position() + transform.Rotation() * centerOfMass;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  if (!state_ || !state_->inWorld || isKinematic) return Vector3::Zero();
  const btRigidBody& rigid = *state_->rigid;
  // Bullet wants the offset from the centre of mass along world axes, and returns linear velocity
  // plus angular velocity crossed with that offset.
  return FromBullet(rigid.getVelocityInLocalPoint(ToBullet(worldPoint - worldCenterOfMass())));
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  // The floor keeps a zero or negative mass from dividing by zero or reversing the force. With
  // mass 2, a Force of 10 adds 5 to linearPerSecond, and an Impulse of 10 adds 5 to linearNow.
  const float inverseMass = 1 / std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force:
      pending_.linearPerSecond += force * inverseMass;
      break;
    case ForceMode::Acceleration:
      pending_.linearPerSecond += force;
      break;
    case ForceMode::Impulse:
      pending_.linearNow += force * inverseMass;
      break;
    case ForceMode::VelocityChange:
      pending_.linearNow += force;
      break;
  }
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
  AddForce(GetTransform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm runs from the centre of mass, so a force applied exactly there adds no spin.
  AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic) return;
  const Vector3 change = AngularChange(torque, mode);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    pending_.angularPerSecond += change;
  } else {
    pending_.angularNow += change;
  }
}

// The inertia only matters for Force and Impulse; before the body first enters the simulation
// it has none, and such a torque counts as an acceleration.
Vector3 Rigidbody::AngularChange(Vector3 torque, ForceMode mode) const {
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) return torque;
  if (!state_ || !state_->rigid) return torque;
  // The world-space inverse inertia depends on the body's orientation at the time of the call, not
  // at the step.
  return FromBullet(state_->rigid->getInvInertiaTensorWorld() * ToBullet(torque));
}

void Rigidbody::MovePosition(Vector3 position) {
  GetTransform().SetPosition(position);
  // The transform must be set first, because Teleport takes the pose from it.
  if (physics_) physics_->Teleport(*this);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  GetTransform().SetRotation(rotation);
  if (physics_) physics_->Teleport(*this);
}

}  // namespace ravelmoor
