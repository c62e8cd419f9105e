/*
 * Runs the wheels of one body as a single Bullet ray-cast vehicle. Rebuild makes a vehicle from a
 * list of wheel colliders; BeforeStep then copies settings and driver inputs into it, and
 * AfterStep copies contact and pose back out. A wheel's place in wheels_ is also its index in the
 * vehicle, so the two lists must match whenever a vehicle exists. The world keeps a plain pointer
 * to the vehicle, so Detach has to run before the vehicle is destroyed or replaced.
 */
#include "platform/physics/VehicleWheels.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace ravelmoor {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// Wheel rays pass through their own chassis and through trigger volumes.
class ChassisRaycaster : public btVehicleRaycaster {
 public:
  ChassisRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

  // Reports the closest hit along the ray and returns the object that was hit; null tells the
  // vehicle that the wheel is in the air, and result is then left untouched.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct SkipChassis : btCollisionWorld::ClosestRayResultCallback {
      SkipChassis(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
          : ClosestRayResultCallback(from, to), chassis(chassis) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Rejecting an object here lets the ray carry on to whatever lies behind it, which
        // discarding the closest hit afterwards could not do.
        if (object == &chassis || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject& chassis;
    };
    SkipChassis callback(from, to, chassis_);
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace

VehicleWheels::VehicleWheels(Rigidbody& body, btRigidBody& chassis) : body_(body), chassis_(chassis) {}

// The world must let go of the vehicle before the members are destroyed, and the wheels must not
// keep a pointer to a body that may be going away.
VehicleWheels::~VehicleWheels() {
  Detach();
  for (WheelCollider* wheel : wheels_) wheel->body_ = nullptr;
}

void VehicleWheels::Rebuild(btDiscreteDynamicsWorld& world, const std::vector<WheelCollider*>& wheels,
                            bool bodyInWorld) {
  Detach();
  // Wheels that were in the old list but not in the new one lose their body, so GetWorldPose falls
  // back to their mount.
  for (WheelCollider* wheel : wheels_) {
    if (std::find(wheels.begin(), wheels.end(), wheel) == wheels.end()) wheel->body_ = nullptr;
  }
  wheels_ = wheels;
  world_ = &world;
  // The old vehicle refers to the old raycaster, so it goes before the raycaster is replaced.
  vehicle_.reset();
  if (wheels_.empty()) return;
  raycaster_ = std::make_unique<ChassisRaycaster>(world, chassis_);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis_, raycaster_.get());
  // Axis indices for right, up and forward: x, y and z.
  vehicle_->setCoordinateSystem(0, 1, 2);
  const Transform& bodyTransform = body_.GetTransform();
  const Quaternion inverse = bodyTransform.Rotation().Inverse();
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider& wheel = *wheels_[i];
    const Transform& mount = wheel.GetTransform();
    // The mount is measured from the centre of mass, in the body's axes: a mount 1.4 ahead of the
    // body's origin with the centre of mass 0.2 ahead connects at 1.2.
    const Vector3 connection = inverse * (mount.Position() - bodyTransform.Position()) - body_.centerOfMass;
    const Vector3 down = inverse * (mount.Rotation() * Vector3::Down());
    // Bullet drives along up × axle, so the axle points left for the wheel to roll forward.
    const Vector3 axle = inverse * (mount.Rotation() * Vector3::Left());
    vehicle_->addWheel(ToBullet(connection), ToBullet(down), ToBullet(axle), wheel.suspensionDistance, wheel.radius,
                       tuning, i < 2);
    wheel.body_ = &body_;
    wheel.wheelIndex_ = static_cast<int>(i);
  }
  if (bodyInWorld) {
    world.addAction(vehicle_.get());
    acting_ = true;
  }
}

void VehicleWheels::Detach() {
  // Does nothing unless the vehicle is in the world, so repeated calls are harmless.
  if (acting_ && world_ && vehicle_) world_->removeAction(vehicle_.get());
  acting_ = false;
}

void VehicleWheels::Forget(WheelCollider& wheel) {
  const auto found = std::find(wheels_.begin(), wheels_.end(), &wheel);
  if (found == wheels_.end()) return;
  wheels_.erase(found);
  // The vehicle still has the wheel; it must not run with the shorter list.
  Detach();
  vehicle_.reset();
}

// Settings are copied again before every step, so changes made to a wheel in play take effect
// without a Rebuild.
void VehicleWheels::BeforeStep(float stepSeconds) {
  if (!vehicle_) return;
  // A kinematic chassis has no mass for the springs to carry; its wheels rest until it is dynamic.
  const btScalar inverseMass = chassis_.getInvMass();
  if (inverseMass == 0) {
    Detach();
    return;
  }
  // Puts the vehicle back after a kinematic spell, or after a Detach, without building a new one.
  if (!acting_) {
    world_->addAction(vehicle_.get());
    acting_ = true;
  }
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    const WheelCollider& wheel = *wheels_[i];
    const int index = static_cast<int>(i);
    btWheelInfo& info = vehicle_->getWheelInfo(index);
    // Bullet's spring and damper constants are per kilogram of chassis.
    info.m_suspensionStiffness = wheel.suspensionSpring * inverseMass;
    // With a 1,500 kg chassis a damper of 4,500 becomes 3, used for both compression and rebound.
    info.m_wheelsDampingCompression = wheel.suspensionDamper * inverseMass;
    info.m_wheelsDampingRelaxation = wheel.suspensionDamper * inverseMass;
    info.m_maxSuspensionForce = wheel.maxSuspensionForce;
    // Bullet takes this one in centimetres: 0.3 becomes 30.
    info.m_maxSuspensionTravelCm = wheel.suspensionDistance * 100;
    info.m_suspensionRestLength1 = wheel.suspensionDistance;
    info.m_wheelsRadius = wheel.radius;
    info.m_frictionSlip = wheel.frictionSlip;
    info.m_rollInfluence = wheel.rollInfluence;
    // Torque becomes force at the tread by dividing by the radius, so 600 newton metres on a 0.4
    // wheel push with 1,500 newtons. The lower limit keeps a zero radius from dividing by zero.
    const float radius = std::max(wheel.radius, 0.01f);
    vehicle_->setSteeringValue(wheel.steerAngle * kRadiansPerDegree, index);
    vehicle_->applyEngineForce(wheel.motorTorque / radius, index);
    // Bullet brakes with an impulse per step.
    vehicle_->setBrake(wheel.brakeTorque / radius * stepSeconds, index);
  }
}

// With the vehicle out of the world, the wheels keep the contact and pose they last had.
void VehicleWheels::AfterStep() {
  if (!vehicle_ || !acting_) return;
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    const int index = static_cast<int>(i);
    WheelCollider& wheel = *wheels_[i];
    // Read first: placing the wheel clears Bullet's contact flag.
    wheel.grounded_ = vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact;
    // False asks for the chassis pose of the simulation itself, not the one interpolated for
    // drawing.
    vehicle_->updateWheelTransform(index, false);
    const btTransform& pose = vehicle_->getWheelTransformWS(index);
    wheel.posePosition_ = FromBullet(pose.getOrigin());
    wheel.poseRotation_ = FromBullet(pose.getRotation()).Normalized();
  }
}

}  // namespace ravelmoor
