#include "vehicles/DummyController.h"

#include <cmath>
#include <numbers>
#include <string>

#include "audio/MusicController.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/GameClock.h"
#include "vehicles/DriveAbleScriptHandler.h"
#include "vehicles/MyInputManager.h"

namespace ravelmoor {
namespace {

// Without a game state the driver walks as in a run that is neither paused nor over.
struct RunFlags {
  bool paused = false;
  bool dead = false;
};

GameManager* GameState(Log& log) {
  GameManager* game = GameManager::instance.Get();
  if (!game)
    log.WarningOnce("DummyController.gameState", "DummyController: no GameManager in the application; add one");
  return game;
}

// Heights above his feet and offsets across his shoulders that look ahead: a knee clears a kerb.
constexpr float kProbeHeights[] = {0.35f, 0.9f, 1.5f};
constexpr float kDefaultRadius = 0.3f;
constexpr float kProbeSkin = 0.05f;  // world units kept between him and a wall

// He walks into these on purpose: the lethal ones kill him on touch, a vehicle's trigger boards it.
bool WalksInto(const GameObject* other) {
  for (; other; other = other->Parent()) {
    if (other->CompareTag("Enemy") || other->CompareTag("BlastObstacle") || other->CompareTag("StreetLight") ||
        other->CompareTag("Player")) {
      return true;
    }
  }
  return false;
}

RunFlags ReadRunFlags(Log& log) {
  if (const GameManager* game = GameState(log)) return {game->paused, game->dead};
  return {};
}

}  // namespace

void DummyController::Start() {
  rb = GetComponent<Rigidbody>();
  const ContentStore& content = GetEngine().GetContent();
  solid = LayerMask::Everything();
  for (const char* passable : {"Drivable", "Water", "Character", "UI", "Trigger", "IgnoreRaycast"}) {
    if (const int index = content.LayerIndex(passable); index >= 0) solid.bits &= ~(1u << index);
  }
  if (GameManager* game = GameState(GetLog())) game->inCar = false;
  SetRagdollActive(false);
}

void DummyController::FixedUpdate() {
  const RunFlags flags = ReadRunFlags(GetLog());
  if (flags.dead || flags.paused) return;
  if (LevelManager::BelowTheWorld(GetTransform().Position().y)) {
    Dead();
    return;
  }
  const float deltaTime = GetClock().DeltaTime();
  moveInput = 1;
  Walk(deltaTime);
  steerInput = ReadSteering();
  Turn(deltaTime);
}

void DummyController::Update() {
  const RunFlags flags = ReadRunFlags(GetLog());
  if (!flags.dead && !flags.paused) AnimatorUpdate();
}

// The walk places him directly; the body only lets him stand on the ground and be touched.
void DummyController::Walk(float deltaTime) {
  const float distance = deltaTime * moveSpeed * moveInput;
  if (WayBlocked(distance)) return;
  Transform& transform = GetTransform();
  transform.SetPosition(transform.Position() + transform.Forward() * distance);
}

// Placed directly, he would pass into a wall and out of the world below it, so he looks first.
bool DummyController::WayBlocked(float distance) {
  const Transform& transform = GetTransform();
  const float radius = capsuleCollider ? capsuleCollider->radius : kDefaultRadius;
  const Vector3 forward = transform.Forward();
  const Vector3 across = transform.Right() * radius;
  Physics& physics = GetEngine().GetPhysics();
  for (const float height : kProbeHeights) {
    const Vector3 middle = transform.Position() + Vector3::Up() * height;
    for (const Vector3 start : {middle, middle + across, middle - across}) {
      RaycastHit hit;
      if (physics.Raycast(start, forward, distance + radius + kProbeSkin, solid, hit) && !WalksInto(hit.object)) {
        return true;
      }
    }
  }
  return false;
}

// He turns about the world's up axis from his heading alone, which also stands him up again
// after a knock: nothing in the body holds him upright otherwise.
void DummyController::Turn(float deltaTime) {
  Transform& transform = GetTransform();
  const Vector3 forward = transform.Forward();
  float heading = std::atan2(forward.x, forward.z) * 180.0f / std::numbers::pi_v<float>;
  if (steerInput > 0) heading += rotateSpeed * deltaTime;
  if (steerInput < 0) heading -= rotateSpeed * deltaTime;
  transform.SetRotation(Quaternion::AngleAxis(heading, Vector3::Up()));
  if (Rigidbody* body = rb.Get(); body && !body->isKinematic) body->SetAngularVelocity(Vector3());
}

float DummyController::ReadSteering() {
  if (const MyInputManager* input = MyInputManager::Instance.Get()) return input->steerInput;
  if (!reportedNoInput) {
    reportedNoInput = true;
    GetLog().Warning("DummyController on " + Object().Path() +
                     ": no MyInputManager in the scene, so the driver walks straight; add one");
  }
  return 0;
}

void DummyController::AnimatorUpdate() {
  if (ReadRunFlags(GetLog()).paused) return;
  if (Animator* animator = anim.Get()) {
    animator->SetFloat("Speed", 2);
  } else if (!reportedNoAnimator) {
    reportedNoAnimator = true;
    GetLog().Warning("DummyController on " + Object().Path() + ": anim is not set; set it to the character's Animator");
  }
}

void DummyController::OnTriggerEnter(GameObject& other) {
  if (other.CompareTag("Player")) {
    GetLog().Info("Can Sit in this vehicle" + other.Name());
    if (DriveAbleScriptHandler* vehicle = other.GetComponent<DriveAbleScriptHandler>()) {
      vehicle->SetupDriveableVehicle(Object());
    } else {
      GetLog().WarningOnce(
          "DummyController.boarding",
          "DummyController: " + other.Path() +
              " is tagged \"Player\" and has a trigger but no DriveAbleScriptHandler to board; add one");
    }
  }
  if (other.CompareTag("Breakable")) Dead();
}

void DummyController::OnContactBegin(const Contact& contact) {
  const GameObject& other = *contact.other;
  if (other.CompareTag("Enemy") || other.CompareTag("BlastObstacle") || other.CompareTag("StreetLight")) Dead();
}

void DummyController::Dead() {
  if (alreadyDead) return;
  if (GameManager* game = GameManager::instance.Get()) game->dead = true;
  if (Animator* animator = anim.Get()) animator->SetEnabled(false);
  if (Rigidbody* body = rb.Get()) {
    body->useGravity = false;
    body->isKinematic = true;
  }
  if (BoxCollider* box = boxCollider.Get()) box->SetEnabled(false);
  if (CapsuleCollider* capsule = capsuleCollider.Get()) capsule->SetEnabled(false);
  SetRagdollActive(true);
  MusicController* music = MusicController::Instance.Get();
  if (AudioSource* boneCrack = music ? music->boneCrack.Get() : nullptr) {
    boneCrack->Play();
  } else {
    GetLog().WarningOnce("DummyController.boneCrack",
                         "DummyController: no MusicController with a boneCrack source, so the death is silent");
  }
  alreadyDead = true;
}

// Limbs carry no weight while he walks and fall on their own once he dies. Our animator poses no
// bones, so while he lives his limbs are also held kinematic: a free limb would stay behind
// whenever the ground or a wall, not the walk, moves his body.
void DummyController::SetRagdollActive(bool active) {
  for (const Ref<Collider>& limb : colliders) {
    Collider* collider = limb.Get();
    if (!collider) continue;
    collider->SetEnabled(active);
    if (Rigidbody* body = collider->Object().GetComponent<Rigidbody>()) {
      body->useGravity = active;
      body->isKinematic = !active;
    }
  }
}

void DummyController::Describe(TypeBuilder<DummyController>& type) {
  type.Field("moveSpeed", &DummyController::moveSpeed)
      .Field("rotateSpeed", &DummyController::rotateSpeed)
      .Field("capsuleCollider", &DummyController::capsuleCollider)
      .Field("boxCollider", &DummyController::boxCollider)
      .Field("colliders", &DummyController::colliders)
      .Field("anim", &DummyController::anim);
  type.Method("AnimatorUpdate", &DummyController::AnimatorUpdate).Method("Dead", &DummyController::Dead);
}

}  // namespace ravelmoor
