#pragma once

#include <memory>
#include <vector>

#include "platform/physics/BulletState.h"

class btRaycastVehicle;

namespace ravelmoor {

class Rigidbody;
class WheelCollider;

// The wheel colliders of one body as a Bullet ray-cast vehicle: the wheels' settings and inputs
// go in before each step, their contact and pose come out after it.
class VehicleWheels {
 public:
  VehicleWheels(Rigidbody& body, btRigidBody& chassis);
  ~VehicleWheels();

  // A new vehicle for this set of wheels, in the world if the body is.
  void Rebuild(btDiscreteDynamicsWorld& world, const std::vector<WheelCollider*>& wheels, bool bodyInWorld);
  // Out of the world with its body; Rebuild puts it back.
  void Detach();
  // Drops a wheel that is going away; the vehicle is stale until the next Rebuild.
  void Forget(WheelCollider& wheel);
  void BeforeStep(float stepSeconds);
  void AfterStep();

 private:
  Rigidbody& body_;
  btRigidBody& chassis_;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::vector<WheelCollider*> wheels_;
  btDiscreteDynamicsWorld* world_ = nullptr;
  bool acting_ = false;  // the vehicle is one of the world's actions
};

}  // namespace ravelmoor
