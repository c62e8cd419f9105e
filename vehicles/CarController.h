#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/maths/Curve.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

class AudioSource;
class ParticleEmitter;
class Rigidbody;
class TrailEmitter;
template <class T>
class TypeBuilder;

// The player's vehicle: one rigid body held up by a spring-damper ray per wheel, driven at full
// throttle, steered by the screen halves, sliding while "Brake" is held. Parked vehicles carry it
// disabled until the driver on foot boards them.
class CarController : public Component {
 public:
  int carId = 0;          // the designer's own identifier; nothing reads it
  bool TestMode = false;  // suspension only, to tune springs on a floating body
  bool parked = false;    // stands without a driver until boarded

  // References
  Ref<Rigidbody> carRB;
  std::vector<Ref<GameObject>> rayPoints;  // wheel mount points, rays along their down axis
  LayerMask driveable;                     // what the suspension rays can stand on
  Ref<GameObject> accelerationPoint;       // where the drive pushes
  std::vector<Ref<GameObject>> tires = std::vector<Ref<GameObject>>(4);  // 0 and 1 are the front wheels
  std::vector<Ref<GameObject>> frontTireParents = std::vector<Ref<GameObject>>(2);
  std::vector<Ref<TrailEmitter>> skidMarks = std::vector<Ref<TrailEmitter>>(2);
  std::vector<Ref<ParticleEmitter>> skidSmokes = std::vector<Ref<ParticleEmitter>>(2);
  Ref<AudioSource> engineSound;
  Ref<AudioSource> skidSound;
  Ref<GameObject> carBody;       // leans in turns; the vehicle's first child
  Ref<GameObject> frontBarrier;  // optional
  Ref<GameObject> driver;        // optional seated driver, shown while driven

  // Suspension Settings
  float springStiffness = 0;          // newtons per unit of compression; ~30,000 for a 1,200 kg car
  float damperStiffness = 0;          // newton-seconds per unit; ~2,500
  float restLength = 0;               // mount point to wheel centre at rest, units
  float springTravel = 0;             // extension beyond restLength, units; above 0
  float wheelRadius = 0;              // units
  std::vector<int> wheelsIsGrounded;  // 1 where that wheel's ray met the ground this step
  bool isGrounded = false;            // two or more wheels down

  // Visuals
  float tireRotSpeed = 3000;       // wheel spin, degrees per second
  float maxStreeingAngle = 30;     // front wheels at full lock, degrees
  float minSideSkidVelocity = 10;  // sideways units per second above which the tyres mark
  float maxBodyRoll = 5;           // degrees

  // Input
  float moveInput = 0;   // throttle, 0 or 1
  float steerInput = 0;  // -1, 0 or +1

  // Car Settings
  float acceleration = 25;              // units per second squared
  float maxSpeed = 100;                 // units per second
  float deceleration = 10;              // unused here; the police vehicle reads its own
  float steerStrength = 15;             // radians per second squared at a turning factor of 1
  Curve turningCurve;                   // turning factor by |speed ratio|
  float dragCoefficient = 1;            // share of sideways speed removed per second
  float brakingDeceleration = 100;      // unused
  float brakingDragCoefficient = 0.5f;  // the same while "Brake" is held

  // Audio
  float minPitch = 1;  // at rest, 0 to 1
  float maxPitch = 5;  // at maxSpeed, 1 to 5

  // Nearest Spawn Point
  Ref<GameObject> nearestSpawnPoint;  // unused

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

  void CheckParked();
  // A parked vehicle rests on its wheels' boxes; a driven one on its springs alone.
  void SetTireColliders(bool enabled);
  void Suspension();
  void GroundCheck();
  void CalculateCarVelocity();
  void ReadBrake();
  void SetTirePosition(GameObject& tire, Vector3 targetPosition);

  void GetPlayerInput();
  void Movement();
  void Acceleration();
  void Turn();
  void SidewaysDrag();
  void Deceleration() {}

  void Visuals();
  void TireVisuals();
  void BodyRoll();
  void Vfx();
  void ToggleSkidMarks(bool toggle);
  void ToggleSkidSmoke(bool toggle);
  void ToggleSkidSound(bool toggle);
  void EngineSound();

  // "Brake" held at rest backs the vehicle off, at most this share of maxSpeed: the only way
  // out of a wall it was driven square into, since the turn is nothing at rest and the drive
  // only pushes it on. Let go of the brake and it drives forward again.
  static constexpr float kBackOffShare = 0.25f;
  static constexpr float kAtRest = 1;  // units per second: slower than this counts as standing
  bool BackingOff() const { return backingOff; }

  Vector3 CurrentCarVelocity() const { return currentCarVelocity; }
  float CarVelocityRatio() const { return carVelocityRatio; }

  static void Describe(TypeBuilder<CarController>& type);

 private:
  friend class RaycastVehicle;
  Vector3 currentCarVelocity;  // in the vehicle's own axes, from the last physics step
  float carVelocityRatio = 0;  // forward speed over maxSpeed, signed
  bool backingOff = false;     // braked at rest and held since: the drive pushes backwards
  bool brakeHeld = false;      // "Brake" as read once at the start of this physics step
  Quaternion rightRotation;
  Quaternion leftRotation;
  Quaternion normalRotation;
};

}  // namespace ravelmoor
