/*
 * Drives a chasing vehicle towards a target by physics, in two loops joined by moveInput and
 * steerInput. Update turns the target's position into those two inputs, and FixedUpdate runs the
 * shared RaycastVehicle steps on this object, which carries the fields they work on. The velocity
 * kept by the physics step feeds back into Update, where it decides whether to brake on arrival.
 * Start must run first to find the parts, the target and the speed limits. Disabling the component
 * hands the vehicle back to the navigation agent and AI_Test.
 */
#include "police/AI_Police.h"

#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailEmitter.h"
#include "police/AI_Test.h"
#include "vehicles/CarController.h"
#include "vehicles/PlayerSpawner.h"
#include "vehicles/RaycastVehicle.h"

namespace ravelmoor {
namespace {

// What a chaser makes of the player on foot at Hard: faster than running, slower than most cars.
constexpr float kHardOnFootSpeed = 22;
constexpr float kHardOnFootAcceleration = 22;

// With no game manager nothing counts as frozen, so the vehicle still drives in a scene without
// one.
bool Frozen(const GameManager* game) { return game && (game->paused || game->dead); }

}  // namespace

// Fills only the references that are still null, so ones already assigned are kept.
void AI_Police::FindOwnParts() {
  if (!carRB) carRB = GetComponent<Rigidbody>();
  if (!agent) agent = GetComponent<NavMeshAgent>();
  if (!aiTest) aiTest = GetComponent<AI_Test>();
}

// Runs once in the component's life: a pooled vehicle keeps its target and difficulty after that.
void AI_Police::Start() {
  carRB = GetComponent<Rigidbody>();
  agent = GetComponent<NavMeshAgent>();
  aiTest = GetComponent<AI_Test>();
  // The first child replaces any carBody set in content; a vehicle without children keeps the
  // assigned one.
  if (!Object().Children().empty()) carBody = Object().Children().front();
  if (const PlayerSpawner* players = PlayerSpawner::instance.Get()) targetPositionTransform = players->player;
  // Equal and opposite tilts about the forward axis: a maxBodyRoll of 8 gives +8 degrees for right
  // and -8 for left. They are computed once, so a later change to maxBodyRoll has no effect on
  // them.
  rightRotation = Quaternion::AngleAxis(maxBodyRoll, Vector3::Forward());
  leftRotation = Quaternion::AngleAxis(-maxBodyRoll, Vector3::Forward());
  normalRotation = Quaternion::Identity();
  // Has to follow the target lookup above, because the limits are read from the target's
  // CarController.
  MatchDifficulty();
  SetSkidMarkObjectsActive(true);
  // A mismatch is only logged; the component carries on starting.
  if (rayPoints.size() != wheelsIsGrounded.size()) {
    GetLog().Error("AI_Police on " + Object().Path() + ": rayPoints has " + std::to_string(rayPoints.size()) +
                   " entries; a police vehicle has exactly four wheel mounts");
  }
  if (springTravel <= 0 && !rayPoints.empty()) {
    GetLog().Error("AI_Police on " + Object().Path() +
                   ": springTravel must be above 0 (it scales the compression), so the springs push nothing");
  }
}

// Without a game manager, or with difficulty None, the authored maxSpeed and acceleration stay as
// they are.
void AI_Police::MatchDifficulty() {
  const GameManager* game = GameManager::instance.Get();
  if (!game || game->gameDifficulty == GameDifficulty::None) return;
  const CarController* player =
      targetPositionTransform ? targetPositionTransform->GetComponent<CarController>() : nullptr;
  // A target without a CarController, or no target at all, is treated as on foot. Only Hard
  // overrides the limits then; Easy and Medium keep the authored ones.
  if (!player) {
    if (game->gameDifficulty == GameDifficulty::Hard) {
      maxSpeed = kHardOnFootSpeed;
      acceleration = kHardOnFootAcceleration;
    }
    return;
  }
  // For a player car with maxSpeed 40 and acceleration 20, Easy gives 30 and 15, Medium 35 and
  // 17.5, and Hard the same 40 and 20.
  switch (game->gameDifficulty) {
    case GameDifficulty::Easy:
      maxSpeed = player->maxSpeed - 10;
      acceleration = player->acceleration - 5;
      break;
    case GameDifficulty::Medium:
      maxSpeed = player->maxSpeed - 5;
      acceleration = player->acceleration - 2.5f;
      break;
    case GameDifficulty::Hard:
      maxSpeed = player->maxSpeed;
      acceleration = player->acceleration;
      break;
    case GameDifficulty::None:
      break;
  }
}

void AI_Police::SetSkidMarkObjectsActive(bool active) {
  for (const Ref<TrailEmitter>& mark : skidMarks) {
    if (mark) mark->Object().SetActive(active);
  }
}

void AI_Police::OnEnable() { SetSkidMarkObjectsActive(true); }

// Back to approach mode, so the vehicle's next spawn starts on the navigation mesh. A copy that
// never started (a template carrying this enabled, deactivated while its pool fills) finds its
// parts here instead.
void AI_Police::OnDisable() {
  FindOwnParts();
  SetSkidMarkObjectsActive(false);
  // Clears the last measured velocity, so the arrival test in AI does not begin the next chase
  // with a stale speed.
  currentCarVelocity = Vector3::Zero();
  GetTransform().SetRotation(Quaternion::Identity());
  if (aiTest) aiTest->SetEnabled(true);
  if (agent) agent->SetEnabled(true);
  // Turns off the component's own flag as well, since this also runs when the whole object is
  // deactivated; otherwise reactivating the object would start this driver alongside the agent.
  SetEnabled(false);
}

// While paused the inputs keep their last values; death is left to AI, which zeroes them.
void AI_Police::Update() {
  const GameManager* game = GameManager::instance.Get();
  if (!game || !game->paused) AI();
}

void AI_Police::AI() {
  const GameManager* game = GameManager::instance.Get();
  if ((game && game->dead) || !targetPositionTransform) {
    moveInput = 0;
    steerInput = 0;
    return;
  }
  SetTargetPosition(targetPositionTransform->GetTransform().Position());
  const Transform& transform = GetTransform();
  const Vector3 toTarget = targetPosition - transform.Position();
  const float dist = toTarget.Length();
  // Close enough: brake only while the z part of the velocity is above kBrakeSpeed, then let go,
  // so the car does not go on to reverse away from the target.
  if (dist <= kArriveDistance) {
    steerInput = 0;
    moveInput = currentCarVelocity.z > kBrakeSpeed ? -1.0f : 0.0f;
    return;
  }
  const Vector3 direction = toTarget.Normalized();
  const Vector3 forward = transform.Forward();
  // Reverses only when the target is not ahead and lies within kReverseDistance. One farther
  // behind gets 1, so the car drives on and turns round instead of backing up a long way.
  moveInput = Vector3::Dot(direction, forward) > 0 || dist > kReverseDistance ? 1.0f : -1.0f;
  // Straight ahead and straight behind count as right turns.
  const float angle = Vector3::SignedAngle(forward, direction, Vector3::Up());
  // The right-hand test comes first and wins; an angle that passes neither test steers straight.
  steerInput = angle > kSteerRight ? 1.0f : angle < kSteerLeft ? -1.0f : 0.0f;
}

// The offset lies along world z only and is drawn anew on each call. It is added to the fresh
// position, so it never accumulates.
void AI_Police::SetTargetPosition(Vector3 position) {
  targetPosition = position + Vector3{0, 0, GetRandom().Range(-kJitter, kJitter)};
}

// Suspension and the ground check come before the freeze test, so they run on frozen steps too.
void AI_Police::FixedUpdate() {
  Suspension();
  GroundCheck();
  if (Frozen(GameManager::instance.Get())) {
    // A kinematic body ignores forces, which holds the car in place while the steps below are
    // skipped.
    if (carRB) carRB->isKinematic = true;
    return;
  }
  // Set on every live step, so driving resumes by itself once the freeze ends.
  if (carRB) carRB->isKinematic = false;
  CalculateCarVelocity();
  Movement();
  Visuals();
  EngineSound();
}

// This and most of the methods below pass the vehicle itself to the shared routines, so a change
// to one of those reaches every vehicle type that calls it.
void AI_Police::Suspension() { RaycastVehicle::Suspension(*this); }
void AI_Police::GroundCheck() { RaycastVehicle::GroundCheck(*this); }
void AI_Police::CalculateCarVelocity() { RaycastVehicle::CalculateCarVelocity(*this); }

void AI_Police::SetTirePosition(GameObject& tire, Vector3 position) { tire.GetTransform().SetPosition(position); }

void AI_Police::Movement() {
  // In the air the car gets no drive, slowing, steering or sideways drag.
  if (!isGrounded) return;
  Acceleration();
  Deceleration();
  Turn();
  SidewaysDrag();
}

void AI_Police::Acceleration() { RaycastVehicle::Acceleration(*this); }
void AI_Police::Deceleration() { RaycastVehicle::Deceleration(*this); }
void AI_Police::Turn() { RaycastVehicle::Turn(*this); }
// Passes dragCoefficient explicitly, whether or not the car is braking.
void AI_Police::SidewaysDrag() { RaycastVehicle::SidewaysDrag(*this, dragCoefficient); }
void AI_Police::Visuals() { RaycastVehicle::Visuals(*this); }
void AI_Police::TireVisuals() { RaycastVehicle::TireVisuals(*this); }
void AI_Police::BodyRoll() { RaycastVehicle::BodyRoll(*this); }
void AI_Police::Vfx() { RaycastVehicle::Vfx(*this); }
void AI_Police::ToggleSkidMarks(bool toggle) { RaycastVehicle::ToggleSkidMarks(*this, toggle); }
void AI_Police::ToggleSkidSmoke(bool toggle) { RaycastVehicle::ToggleSkidSmoke(*this, toggle); }
void AI_Police::ToggleSkidSound(bool toggle) { RaycastVehicle::ToggleSkidSound(*this, toggle); }
void AI_Police::EngineSound() { RaycastVehicle::EngineSound(*this); }

// The strings are the names content uses for these fields, so they must keep their exact spelling,
// "maxStreeingAngle" included. Each Range applies to the field just before it. Values given for
// moveInput and steerInput last only until AI next writes them.
void AI_Police::Describe(TypeBuilder<AI_Police>& type) {
  type.Header("PathFinding")
      .Field("agent", &AI_Police::agent)
      .Header("References")
      .Field("carRB", &AI_Police::carRB)
      .Field("rayPoints", &AI_Police::rayPoints)
      .Field("driveable", &AI_Police::driveable)
      .Field("accelerationPoint", &AI_Police::accelerationPoint)
      .Field("tires", &AI_Police::tires)
      .Field("frontTireParents", &AI_Police::frontTireParents)
      .Field("skidMarks", &AI_Police::skidMarks)
      .Field("skidSmokes", &AI_Police::skidSmokes)
      .Field("engineSound", &AI_Police::engineSound)
      .Field("skidSound", &AI_Police::skidSound)
      .Field("carBody", &AI_Police::carBody)
      .Header("Suspension Settings")
      .Field("springStiffness", &AI_Police::springStiffness)
      .Field("damperStiffness", &AI_Police::damperStiffness)
      .Field("restLength", &AI_Police::restLength)
      .Field("springTravel", &AI_Police::springTravel)
      .Field("wheelRadius", &AI_Police::wheelRadius)
      .Field("wheelsIsGrounded", &AI_Police::wheelsIsGrounded)
      .Field("isGrounded", &AI_Police::isGrounded)
      .Header("Visuals")
      .Field("tireRotSpeed", &AI_Police::tireRotSpeed)
      .Field("maxStreeingAngle", &AI_Police::maxStreeingAngle)
      .Field("minSideSkidVelocity", &AI_Police::minSideSkidVelocity)
      .Field("maxBodyRoll", &AI_Police::maxBodyRoll)
      .Header("Input")
      .Field("moveInput", &AI_Police::moveInput)
      .Field("steerInput", &AI_Police::steerInput)
      .Header("Car Settings")
      .Field("acceleration", &AI_Police::acceleration)
      .Field("maxSpeed", &AI_Police::maxSpeed)
      .Field("deceleration", &AI_Police::deceleration)
      .Field("steerStrength", &AI_Police::steerStrength)
      .Field("turningCurve", &AI_Police::turningCurve)
      .Field("dragCoefficient", &AI_Police::dragCoefficient)
      .Field("brakingDeceleration", &AI_Police::brakingDeceleration)
      .Field("brakingDragCoefficient", &AI_Police::brakingDragCoefficient)
      .Header("Audio")
      .Field("minPitch", &AI_Police::minPitch)
      .Range(0, 1)
      .Field("maxPitch", &AI_Police::maxPitch)
      .Range(1, 5)
      .Field("targetPosition", &AI_Police::targetPosition)
      .Field("targetPositionTransform", &AI_Police::targetPositionTransform)
      .Field("runThisAi", &AI_Police::runThisAi)
      .Field("aiTest", &AI_Police::aiTest);
}

}  // namespace ravelmoor
