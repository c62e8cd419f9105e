#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Quaternion.h"
#include "platform/physics/ForceMode.h"

namespace ravelmoor {

class Physics;
struct BodyState;

// A simulated body on its object, shaped by the colliders on the object and on its children
// (down to the next Rigidbody). The body follows its transform: code that moves the object
// teleports the body at the next step, and every step writes the body's pose back into the
// transform. Deactivating the object takes the body out of the simulation; reactivating puts it
// back at rest at the transform's pose.
//
// The designer fields may be written by code at any time; they take effect at the next step.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1;             // kilograms; 1,200 for a car, 80 for the driver
  float drag = 0;             // per second: each step removes drag × step time of the velocity
  float angularDrag = 0.05f;  // per second, the same for the angular velocity
  bool useGravity = true;
  bool isKinematic = false;  // moved only by code; forces do nothing and the body freezes in place
  Vector3 centerOfMass;      // in the object's own axes, from its origin

  static void Describe(TypeBuilder<Rigidbody>& type);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // World units per second; zero for a kinematic body.
  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  // Radians per second about a world axis (positive about up turns forward toward right).
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 angularVelocity);
  Vector3 worldCenterOfMass() const;
  // The velocity of the body's material at a world point: velocity + angular velocity × offset.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // Each is applied once, at the next physics step (see ForceMode).
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  // The force, and the torque it makes about the centre of mass.
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // Enabled on an active object, so that the simulation carries it.
  bool IsSimulated() const;

  // Direct placement through the transform; the body is there at once, for ray casts too.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

 private:
  friend class Physics;
  friend class LayeredRayCallback;
  // Velocity changes owed to the next step, in world axes.
  struct PendingMotion {
    Vector3 linearPerSecond;   // times the step time
    Vector3 linearNow;         // added as it stands
    Vector3 angularPerSecond;  // radians per second squared
    Vector3 angularNow;        // radians per second
  };
  Vector3 AngularChange(Vector3 torque, ForceMode mode) const;
  bool BodyPoseIsCurrent() const;
  void EnterSimulationNow() const;

  std::unique_ptr<BodyState> state_;
  Physics* physics_ = nullptr;
  PendingMotion pending_;
};

}  // namespace ravelmoor
