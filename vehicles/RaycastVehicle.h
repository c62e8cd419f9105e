#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailEmitter.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

// The raycast vehicle's shared physics and looks, run on the fields of the component that drives
// it: the player's CarController and the police driver carry the same field names, so both call
// these and differ only in who writes moveInput and steerInput and in the steps they add.
// A driving component makes this class its friend so that it can reach currentCarVelocity,
// carVelocityRatio and the body-roll targets.
class RaycastVehicle {
 public:
  // One spring-damper per mount point; the wheels are placed from the same rays.
  template <class Vehicle>
  static void Suspension(Vehicle& vehicle) {
    Rigidbody* body = vehicle.carRB.Get();
    if (!body) return;
    Physics& physics = vehicle.GetEngine().GetPhysics();
    const float maxLength = vehicle.restLength + vehicle.springTravel;
    const std::size_t wheels = std::min(vehicle.rayPoints.size(), vehicle.wheelsIsGrounded.size());
    // The springs' pushes wait for the next step anyway, so they go to the body as one force and
    // the torque they make about its centre of mass.
    const Vector3 centerOfMass = body->worldCenterOfMass();
    // The body's motion read once for every mount's speed, as GetPointVelocity works it out.
    const Vector3 linearVelocity = body->velocity();
    const Vector3 angularVelocity = body->angularVelocity();
    Vector3 springForce;
    Vector3 springTorque;
    for (std::size_t i = 0; i < wheels; ++i) {
      GameObject* mount = vehicle.rayPoints[i].Get();
      if (!mount) continue;
      const Transform& transform = mount->GetTransform();
      const Vector3 origin = transform.Position();
      const Vector3 up = transform.Up();
      GameObject* tire = i < vehicle.tires.size() ? vehicle.tires[i].Get() : nullptr;
      RaycastHit hit;
      if (physics.Raycast(origin, -up, maxLength + vehicle.wheelRadius, vehicle.driveable, hit)) {
        vehicle.wheelsIsGrounded[i] = 1;
        // Without travel the compression is unbounded; such a spring pushes nothing (its Start says so).
        if (vehicle.springTravel > 0) {
          const Vector3 mountVelocity = linearVelocity + Vector3::Cross(angularVelocity, origin - centerOfMass);
          const float force = SpringForce(vehicle, hit.distance, Vector3::Dot(up, mountVelocity));
          springForce += up * force;
          springTorque += Vector3::Cross(origin - centerOfMass, up * force);
        }
        if (tire) vehicle.SetTirePosition(*tire, hit.point + up * vehicle.wheelRadius);
      } else {
        vehicle.wheelsIsGrounded[i] = 0;
        if (tire) vehicle.SetTirePosition(*tire, origin - up * maxLength);
      }
    }
    body->AddForce(springForce, ForceMode::Force);
    body->AddTorque(springTorque, ForceMode::Force);
  }

  // Compression is 0 at rest length, +1 one springTravel shorter, −1 at full extension.
  template <class Vehicle>
  static float Compression(const Vehicle& vehicle, float hitDistance) {
    return (vehicle.restLength - (hitDistance - vehicle.wheelRadius)) / vehicle.springTravel;
  }

  // Newtons along the mount's up axis: the spring pushes with compression, the damper resists the
  // mount's speed along that axis. Unbounded, so an extending spring pulls the body down.
  template <class Vehicle>
  static float SpringForce(const Vehicle& vehicle, float hitDistance, float springVelocity) {
    return vehicle.springStiffness * Compression(vehicle, hitDistance) - vehicle.damperStiffness * springVelocity;
  }

  template <class Vehicle>
  static void GroundCheck(Vehicle& vehicle) {
    int touching = 0;
    for (int grounded : vehicle.wheelsIsGrounded) touching += grounded;
    vehicle.isGrounded = touching > 1;
  }

  template <class Vehicle>
  static void CalculateCarVelocity(Vehicle& vehicle) {
    if (!vehicle.carRB) return;
    vehicle.currentCarVelocity = vehicle.GetTransform().InverseTransformDirection(vehicle.carRB->velocity());
    vehicle.carVelocityRatio = vehicle.currentCarVelocity.z / vehicle.maxSpeed;
  }

  // Full throttle pushes at the acceleration point until the forward speed reaches maxSpeed.
  template <class Vehicle>
  static void Acceleration(Vehicle& vehicle) {
    if (!vehicle.carRB || !vehicle.accelerationPoint) return;
    if (vehicle.currentCarVelocity.z >= vehicle.maxSpeed) return;
    vehicle.carRB->AddForceAtPosition(vehicle.GetTransform().Forward() * (vehicle.acceleration * vehicle.moveInput),
                                      vehicle.accelerationPoint->GetTransform().Position(), ForceMode::Acceleration);
  }

  // Brakes in proportion to speed: `deceleration` at maxSpeed, nothing at rest, backward also
  // while reversing. An acceleration at the acceleration point, like the drive.
  template <class Vehicle>
  static void Deceleration(Vehicle& vehicle) {
    if (!vehicle.carRB || !vehicle.accelerationPoint) return;
    vehicle.carRB->AddForceAtPosition(
        -vehicle.GetTransform().Forward() * (vehicle.deceleration * std::fabs(vehicle.carVelocityRatio)),
        vehicle.accelerationPoint->GetTransform().Position(), ForceMode::Acceleration);
  }

  // An angular acceleration about the vehicle's up axis, reversed when rolling backwards.
  template <class Vehicle>
  static void Turn(Vehicle& vehicle) {
    if (!vehicle.carRB) return;
    float turn =
        vehicle.steerStrength * vehicle.steerInput * vehicle.turningCurve.Evaluate(std::fabs(vehicle.carVelocityRatio));
    if (vehicle.carVelocityRatio < 0) turn = -turn;
    vehicle.carRB->AddTorque(vehicle.GetTransform().Up() * turn, ForceMode::Acceleration);
  }

  // Removes coefficient × step time of the sideways speed measured at the start of the step.
  template <class Vehicle>
  static void SidewaysDrag(Vehicle& vehicle, float coefficient) {
    if (!vehicle.carRB) return;
    Rigidbody& body = *vehicle.carRB;
    // At the centre of mass, so it turns nothing.
    body.AddForce(vehicle.GetTransform().Right() * -(vehicle.currentCarVelocity.x * coefficient),
                  ForceMode::Acceleration);
  }

  template <class Vehicle>
  static void Visuals(Vehicle& vehicle) {
    TireVisuals(vehicle);
    Vfx(vehicle);
    BodyRoll(vehicle);
  }

  // Front wheels spin with the speed ratio and steer at once; rear wheels spin with the throttle.
  template <class Vehicle>
  static void TireVisuals(Vehicle& vehicle) {
    const float dt = vehicle.GetClock().DeltaTime();
    const float steerAngle = vehicle.maxStreeingAngle * vehicle.steerInput;
    // The front wheels share one spin and one steering turn, the rear wheels another spin.
    const Quaternion frontSpin =
        Quaternion::AngleAxis(vehicle.tireRotSpeed * vehicle.carVelocityRatio * dt, Vector3::Right());
    const Quaternion rearSpin = Quaternion::AngleAxis(vehicle.tireRotSpeed * vehicle.moveInput * dt, Vector3::Right());
    const Quaternion steer = Quaternion::AngleAxis(steerAngle, Vector3::Up());
    for (std::size_t i = 0; i < vehicle.tires.size(); ++i) {
      GameObject* tire = vehicle.tires[i].Get();
      const bool front = i < 2;
      if (tire) {
        Transform& spun = tire->GetTransform();
        spun.SetLocalRotation(spun.LocalRotation() * (front ? frontSpin : rearSpin));
      }
      if (!front || i >= vehicle.frontTireParents.size()) continue;
      if (GameObject* pivot = vehicle.frontTireParents[i].Get()) {
        Transform& transform = pivot->GetTransform();
        const Quaternion current = transform.LocalRotation();
        // A pivot that only ever turns about up takes the new angle straight; a tilted one keeps
        // its tilt through the angles.
        if (std::fabs(current.x) < 1e-6f && std::fabs(current.z) < 1e-6f) {
          transform.SetLocalRotation(steer);
        } else {
          const Vector3 angles = transform.LocalEulerAngles();
          transform.SetLocalEulerAngles({angles.x, steerAngle, angles.z});
        }
      }
    }
  }

  // The body leans out of the turn and eases back upright when the steering is released.
  template <class Vehicle>
  static void BodyRoll(Vehicle& vehicle) {
    if (!vehicle.carBody) return;
    const Quaternion target = vehicle.steerInput > 0   ? vehicle.rightRotation
                              : vehicle.steerInput < 0 ? vehicle.leftRotation
                                                       : vehicle.normalRotation;
    Transform& transform = vehicle.carBody->GetTransform();
    const float fraction = std::min(vehicle.GetClock().DeltaTime() * 6.0f, 1.0f);
    transform.SetLocalRotation(Quaternion::Slerp(transform.LocalRotation(), target, fraction));
  }

  // Marks, smoke and skid sound while sliding sideways on the ground and moving forwards.
  template <class Vehicle>
  static void Vfx(Vehicle& vehicle) {
    const bool on = vehicle.isGrounded && std::fabs(vehicle.currentCarVelocity.x) > vehicle.minSideSkidVelocity &&
                    vehicle.carVelocityRatio > 0;
    vehicle.ToggleSkidMarks(on);
    vehicle.ToggleSkidSmoke(on);
    vehicle.ToggleSkidSound(on);
  }

  template <class Vehicle>
  static void ToggleSkidMarks(Vehicle& vehicle, bool toggle) {
    for (const auto& mark : vehicle.skidMarks) {
      if (mark) mark->SetEmitting(toggle);
    }
  }

  template <class Vehicle>
  static void ToggleSkidSmoke(Vehicle& vehicle, bool toggle) {
    for (const auto& smoke : vehicle.skidSmokes) {
      if (!smoke) continue;
      if (toggle) {
        if (!smoke->IsPlaying()) smoke->Play();
      } else {
        smoke->Stop();
      }
    }
  }

  template <class Vehicle>
  static void ToggleSkidSound(Vehicle& vehicle, bool toggle) {
    if (vehicle.skidSound) vehicle.skidSound->mute = !toggle;
  }

  // The pitch climbs from minPitch at rest to maxPitch at maxSpeed, in either direction.
  template <class Vehicle>
  static void EngineSound(Vehicle& vehicle) {
    if (!vehicle.engineSound) return;
    vehicle.engineSound->pitch =
        vehicle.minPitch + (vehicle.maxPitch - vehicle.minPitch) * std::min(std::fabs(vehicle.carVelocityRatio), 1.0f);
  }
};

}  // namespace ravelmoor
