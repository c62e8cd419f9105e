/*
 * Turns a police vehicle's contacts, or its fall below the world, into a wreck. A contact goes
 * through Crash, which sets off the explosion, swaps the vehicle for a pooled wreck and, unless a
 * player vehicle was hit, goes on to the quote and the statistics. A fall calls HideThisGO
 * directly, so it brings neither explosion nor quote. The alreadyBlast flag ties these paths
 * together: HideThisGO sets it, and OnEnable clears it when the pooled vehicle is used again.
 */
#include "crashes/EnemyCollisionCheck.h"

#include <string>

#include "crashes/BonusDisplay.h"
#include "crashes/CrashEffects.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "garage/AchievementData.h"
#include "platform/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/SaturatingAdd.h"
#include "platform/physics/Rigidbody.h"
#include "police/PoliceSpawner.h"
#include "police/PoolManager.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {
namespace {

constexpr std::string_view kType = "EnemyCollisionCheck";

}  // namespace

// Without a PlayerSpawner target stays empty, and MotivationQoute then returns before both the
// quote and the count.
void EnemyCollisionCheck::Start() {
  if (PlayerSpawner* spawner = PlayerSpawner::instance.Get()) {
    target = spawner->player;
  } else {
    GetLog().WarningOnce("EnemyCollisionCheck.noPlayerSpawner",
                         "EnemyCollisionCheck on " + Object().Path() +
                             ": no PlayerSpawner in the scene, so police crashes never show a quote; add one");
  }
}

void EnemyCollisionCheck::FixedUpdate() {
  if (!alreadyBlast && LevelManager::BelowTheWorld(GetTransform().Position().y)) HideThisGO();
}

// Of the four tags only "Player" passes false, so ramming the player's side earns no quote and no
// count.
void EnemyCollisionCheck::OnContactBegin(const Contact& contact) {
  const GameObject& other = *contact.other;
  if (other.CompareTag("Player")) Crash(false);
  if (other.CompareTag("Enemy")) Crash(true);
  if (other.CompareTag("BlastObstacle")) Crash(true);
  if (other.CompareTag("StreetLight")) {
    Crash(true);
    CrashEffects::KnockOver(*this, kType, *contact.other);
  }
}

void EnemyCollisionCheck::Crash(bool countsForThePlayer) {
  Boom();
  HideThisGO();
  if (countsForThePlayer) MotivationQoute();
}

// The explosion keeps the rotation its copy already has.
void EnemyCollisionCheck::Boom() {
  CrashEffects::SetOffExplosion(*this, kType,
                                GetTransform().Position() + Vector3::Up() * CrashEffects::kExplosionHeight, nullptr);
}

void EnemyCollisionCheck::HideThisGO() {
  if (alreadyBlast) return;
  // Set before the wreck is activated and the spawner's list changes, so a second call arriving
  // during those steps returns at once.
  alreadyBlast = true;
  const Transform& vehicle = GetTransform();
  if (GameObject* wreck = GetBurnedModel()) {
    // A reused wreck may still carry the speed of its last throw. It is cleared before activation,
    // because activation starts the next throw.
    if (Rigidbody* body = wreck->GetComponent<Rigidbody>()) body->SetVelocity(Vector3::Zero());
    // A vehicle whose origin is at height 0.5 gets its wreck at 0.5 + 1 = 1.5.
    wreck->GetTransform().SetPositionAndRotation(vehicle.Position() + Vector3::Up() * kWreckHeight, vehicle.Rotation());
    wreck->SetActive(true);
  }
  // Reached with or without a wreck: an empty wreck pool must not keep the quota slot occupied.
  if (PoliceSpawner* spawner = PoliceSpawner::instance.Get()) {
    spawner->RemoveGOfromList(Object());
  } else {
    GetLog().WarningOnce("EnemyCollisionCheck.noSpawner",
                         "EnemyCollisionCheck on " + Object().Path() +
                             ": no PoliceSpawner in the scene to free this vehicle's quota slot; add one");
  }
  Object().SetActive(false);
}

// Tank is turned away first, Car takes from "BurnedPolice" and whatever remains takes from
// "BurnedPoliceVan". A new vehicle kind would therefore leave a van's wreck until it gets a case
// of its own.
GameObject* EnemyCollisionCheck::GetBurnedModel() {
  if (vehicleType == VehicleType::Tank) {
    GetLog().WarningOnce("EnemyCollisionCheck.tank", "EnemyCollisionCheck on " + Object().Path() +
                                                         ": vehicleType Tank has no wreck pool, so it leaves no wreck");
    return nullptr;
  }
  PoolManager* pools = PoolManager::instance.Get();
  if (!pools) {
    GetLog().WarningOnce("EnemyCollisionCheck.noPools",
                         "EnemyCollisionCheck on " + Object().Path() +
                             ": no PoolManager in the scene, so police crashes leave no wreck; add one");
    return nullptr;
  }
  const bool car = vehicleType == VehicleType::Car;
  GameObject* wreck = car ? pools->GetBurnedPolice() : pools->GetBurnedPoliceVan();
  if (!wreck) {
    const std::string pool = car ? "BurnedPolice" : "BurnedPoliceVan";
    // The pool's name is part of the key, so running out of car wrecks does not silence the
    // warning about van wrecks.
    GetLog().WarningOnce("EnemyCollisionCheck.noWreck." + pool,
                         "EnemyCollisionCheck on " + Object().Path() + ": the \"" + pool +
                             "\" pool has no free wreck, so this crash leaves none; raise the pool's poolAmount");
  }
  return wreck;
}

// Runs on the vehicle just deactivated, which still stands where it crashed.
void EnemyCollisionCheck::MotivationQoute() {
  GameManager* game = GameManager::instance.Get();
  // A missing GameManager does not stop the quote, only the count further down.
  if (game && game->dead) return;
  const GameObject* player = target.Get();
  if (!player) return;
  // Leaving here skips the count as well as the quote, so a distant crash does not enter the
  // statistics.
  if (Vector3::Distance(player->GetTransform().Position(), GetTransform().Position()) > kMotivationRange) return;
  if (BonusDisplay* display = BonusDisplay::Instance.Get()) {
    display->ShowMotivation();
  } else {
    GetLog().WarningOnce("EnemyCollisionCheck.noBonusDisplay",
                         "EnemyCollisionCheck on " + Object().Path() +
                             ": no BonusDisplay in the scene, so police crashes show no quote; add one");
  }
  AchievementData* statistics = game ? game->achievementData : nullptr;
  if (!statistics) {
    GetLog().WarningOnce("EnemyCollisionCheck.noStatistics",
                         "EnemyCollisionCheck on " + Object().Path() +
                             ": no GameManager with achievementData, so police crashes are not counted");
    return;
  }
  // Kinds other than Car and Van have no counter and stay uncounted.
  int* counter = vehicleType == VehicleType::Car   ? &statistics->policeCarsDestroyed
                 : vehicleType == VehicleType::Van ? &statistics->policeVansDestroyed
                                                   : nullptr;
  // The sum saturates, so a counter at its limit stays there instead of overflowing.
  if (counter) *counter = SaturatingAdd(*counter, 1);
}

void EnemyCollisionCheck::Describe(TypeBuilder<EnemyCollisionCheck>& type) {
  type.Field("vehicleType", &EnemyCollisionCheck::vehicleType);
  type.Method("Boom", &EnemyCollisionCheck::Boom)
      .Method("HideThisGO", &EnemyCollisionCheck::HideThisGO)
      .Method("MotivationQoute", &EnemyCollisionCheck::MotivationQoute);
}

}  // namespace ravelmoor
