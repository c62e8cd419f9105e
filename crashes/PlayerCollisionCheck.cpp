/*
 * Wears down a drivable vehicle's health and finally swaps the vehicle for its wreck. Contacts
 * with police and other player-side vehicles cost one point each, while blast obstacles and street
 * lights go straight to Destroyed, which sets off the explosion and then calls HideThisGO. A fall
 * below the world calls HideThisGO alone, so nothing explodes. The alreadyBlast flag limits the
 * wreck and the end of the run to one time, and nothing but Start clears it.
 */
#include "crashes/PlayerCollisionCheck.h"

#include <string_view>

#include "crashes/CrashEffects.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "vehicles/CarController.h"

namespace ravelmoor {
namespace {

constexpr std::string_view kType = "PlayerCollisionCheck";

}  // namespace

void PlayerCollisionCheck::Start() {
  alreadyBlast = false;
  // May stay empty: a vehicle without a controller simply has no barrier to burst.
  carController = GetComponent<CarController>();
}

void PlayerCollisionCheck::FixedUpdate() {
  if (!alreadyBlast && LevelManager::BelowTheWorld(GetTransform().Position().y)) HideThisGO();
}

void PlayerCollisionCheck::OnContactBegin(const Contact& contact) {
  GameObject& other = *contact.other;
  if (other.CompareTag("Obstacle")) GetLog().Info("Car Hit the Obstacle");
  if (other.CompareTag("BlastObstacle")) Destroyed();
  if (other.CompareTag("Enemy")) HitByEnemy();
  if (other.CompareTag("Player")) {
    --health;
    if (health <= 0) Destroyed();
  }
  if (other.CompareTag("StreetLight")) {
    Destroyed();
    CrashEffects::KnockOver(*this, kType, other);
  }
}

// The hit that leaves one point bursts the front barrier, if there is one.
void PlayerCollisionCheck::HitByEnemy() {
  // With health 3, the first police hit leaves 2 and shows nothing, the second leaves 1 and bursts
  // the barrier, and the third leaves 0 and destroys the vehicle.
  --health;
  if (health == 1) {
    GameObject* barrier = carController ? carController->frontBarrier.Get() : nullptr;
    if (barrier) {
      BarrierBoom(*barrier);
      barrier->SetActive(false);
    }
  } else if (health <= 0) {
    Destroyed();
  }
}

void PlayerCollisionCheck::Destroyed() {
  Boom();
  HideThisGO();
}

// Unlike a police explosion, the player's stands upright.
void PlayerCollisionCheck::Boom() {
  const Quaternion upright = Quaternion::Identity();
  CrashEffects::SetOffExplosion(*this, kType,
                                GetTransform().Position() + Vector3::Up() * CrashEffects::kExplosionHeight, &upright);
}

void PlayerCollisionCheck::HideThisGO() {
  if (alreadyBlast) return;
  const Transform& vehicle = GetTransform();
  if (destroyedModel) {
    GetWorld().Instantiate(destroyedModel, vehicle.Position(), vehicle.Rotation());
  } else {
    GetLog().WarningOnce(
        "PlayerCollisionCheck.destroyedModel",
        "PlayerCollisionCheck on " + Object().Path() +
            ": destroyedModel is not set, so the vehicle leaves no wreck; set it to the charred template");
  }
  alreadyBlast = true;
  // Without a controller there is nothing to park it: it counts as the one being driven.
  const bool parked = carController && carController->parked;
  if (!parked) {
    if (GameManager* game = GameManager::instance.Get()) {
      // Police crashes test this flag too: once it is set, MotivationQoute shows no more quotes
      // and counts nothing.
      game->dead = true;
    } else {
      GetLog().WarningOnce("PlayerCollisionCheck.gameState",
                           "PlayerCollisionCheck on " + Object().Path() +
                               ": no GameManager in the application, so the destroyed vehicle cannot end the run");
    }
  }
  Object().SetActive(false);
}

// The explosion takes the barrier's own position and rotation, without the height that Boom adds
// to a vehicle's origin.
void PlayerCollisionCheck::BarrierBoom(GameObject& objectName) {
  const Transform& barrier = objectName.GetTransform();
  const Quaternion rotation = barrier.Rotation();
  CrashEffects::SetOffExplosion(*this, kType, barrier.Position(), &rotation);
}

void PlayerCollisionCheck::Describe(TypeBuilder<PlayerCollisionCheck>& type) {
  type.Field("destroyedModel", &PlayerCollisionCheck::destroyedModel).Field("health", &PlayerCollisionCheck::health);
  type.Method("Boom", &PlayerCollisionCheck::Boom).Method("HideThisGO", &PlayerCollisionCheck::HideThisGO);
}

}  // namespace ravelmoor
