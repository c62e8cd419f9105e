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

class AI_Test;
class AudioSource;
class NavMeshAgent;
class ParticleEmitter;
class Rigidbody;
class TrailEmitter;
template <class T>
class TypeBuilder;

// Chase mode of a police vehicle: the player's raycast vehicle with its input replaced by an
// angle rule toward a jittered point at the target, a speed-dependent brake, and a freeze on
// pause and on the player's death. Disabling it hands the vehicle back to approach mode.
class AI_Police : public Component {
 public:
  static constexpr float kJitter = 5;            // the aim wanders this far along world z, units
  static constexpr float kArriveDistance = 5;    // closer than this the vehicle stops steering
  static constexpr float kReverseDistance = 10;  // a target behind and this close is reversed at
  static constexpr float kBrakeSpeed = 10;       // forward speed above which it brakes on arrival
  static constexpr float kSteerRight = 15;       // degrees; the dead band is wider to the right
  static constexpr float kSteerLeft = -10;       // degrees

  // PathFinding
  Ref<NavMeshAgent> agent;

  // References
  Ref<Rigidbody> carRB;
  std::vector<Ref<GameObject>> rayPoints;  // exactly four wheel mounts, rays along their down axis
  LayerMask driveable;
  Ref<GameObject> accelerationPoint;                                     // where drive and brake push
  std::vector<Ref<GameObject>> tires = std::vector<Ref<GameObject>>(4);  // 0 and 1 are the front wheels
  std::vector<Ref<GameObject>> frontTireParents = std::vector<Ref<GameObject>>(2);
  std::vector<Ref<TrailEmitter>> skidMarks = std::vector<Ref<TrailEmitter>>(2);
  std::vector<Ref<ParticleEmitter>> skidSmokes = std::vector<Ref<ParticleEmitter>>(2);
  Ref<AudioSource> engineSound;
  Ref<AudioSource> skidSound;
  Ref<GameObject> carBody;  // leans in turns; the vehicle's first child

  // Suspension Settings
  float springStiffness = 0;  // newtons per unit of compression; ~25,000 for a 1,300 kg patrol car
  float damperStiffness = 0;  // newton-seconds per unit; ~2,500
  float restLength = 0;       // mount point to wheel centre at rest, units
  float springTravel = 0;     // extension beyond restLength, units; above 0
  float wheelRadius = 0;      // units
  std::vector<int> wheelsIsGrounded = std::vector<int>(4, 0);  // one flag per ray point
  bool isGrounded = false;                                     // two or more wheels down

  // Visuals
  float tireRotSpeed = 3000;       // degrees per second
  float maxStreeingAngle = 30;     // degrees
  float minSideSkidVelocity = 10;  // sideways units per second
  float maxBodyRoll = 5;           // degrees

  // Input
  float moveInput = 0;   // +1, 0 or -1, decided every frame
  float steerInput = 0;  // +1 right, 0, -1 left

  // Car Settings
  float acceleration = 25;              // units per second squared; replaced by the difficulty at start-up
  float maxSpeed = 100;                 // units per second; replaced by the difficulty at start-up
  float deceleration = 10;              // braking at maxSpeed, units per second squared, in proportion to speed
  float steerStrength = 15;             // radians per second squared at a turning factor of 1
  Curve turningCurve;                   // turning factor by |speed ratio|
  float dragCoefficient = 1;            // share of sideways speed removed per second
  float brakingDeceleration = 100;      // unused
  float brakingDragCoefficient = 0.5f;  // unused: the police have no brake button

  // Audio
  float minPitch = 1;  // at rest, 0 to 1
  float maxPitch = 5;  // at maxSpeed, 1 to 5

  Vector3 targetPosition;                   // where the decision aims, renewed every frame
  Ref<GameObject> targetPositionTransform;  // the player's object at start-up
  bool runThisAi = false;                   // unused
  Ref<AI_Test> aiTest;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

  void AI();
  void SetTargetPosition(Vector3 targetPosition);

  void Suspension();
  void GroundCheck();
  void CalculateCarVelocity();
  void SetTirePosition(GameObject& tire, Vector3 targetPosition);
  void Movement();
  void Acceleration();
  void Deceleration();
  void Turn();
  void SidewaysDrag();
  void Visuals();
  void TireVisuals();
  void BodyRoll();
  void Vfx();
  void ToggleSkidMarks(bool toggle);
  void ToggleSkidSmoke(bool toggle);
  void ToggleSkidSound(bool toggle);
  void EngineSound();

  Vector3 CurrentCarVelocity() const { return currentCarVelocity; }
  float CarVelocityRatio() const { return carVelocityRatio; }

  static void Describe(TypeBuilder<AI_Police>& type);

 private:
  friend class RaycastVehicle;
  void FindOwnParts();
  void MatchDifficulty();
  void SetSkidMarkObjectsActive(bool active);

  Vector3 currentCarVelocity;  // in the vehicle's own axes, from the last physics step
  float carVelocityRatio = 0;  // forward speed over maxSpeed, signed
  Quaternion rightRotation;
  Quaternion leftRotation;
  Quaternion normalRotation;
};

}  // namespace ravelmoor
