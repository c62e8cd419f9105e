/*
 * Reads the live run scene in two ways: Figures collects the few numbers a replay stores as its
 * result, and Hash folds those together with bodies, timers, flags, clock and random state into
 * one 64-bit value. Both look the managers up afresh on each call and keep nothing between calls.
 * The hash depends on the order in which values are fed, so changing that order or adding a value
 * makes earlier checkpoints disagree.
 */
#include "replay/RunState.h"

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/maths/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/GameClock.h"
#include "police/PoliceSpawner.h"
#include "replay/StateHash.h"

namespace ravelmoor {
namespace {

void AddVector(StateHash& hash, Vector3 v) {
  hash.F32(v.x);
  hash.F32(v.y);
  hash.F32(v.z);
}

// Feeds 25 bytes: six values of four bytes and one for the flag. Signed counts go in by their bit
// pattern, so -1 becomes 0xFFFFFFFF.
void AddFigures(StateHash& hash, const ReplayFigures& figures) {
  hash.F32(figures.score);
  hash.U32(static_cast<std::uint32_t>(figures.cash));
  hash.F32(figures.heat);
  hash.U32(static_cast<std::uint32_t>(figures.policeInPlay));
  hash.U32(static_cast<std::uint32_t>(figures.policeSpawned));
  hash.U32(static_cast<std::uint32_t>(figures.policeWrecked));
  hash.Byte(figures.dead ? 1 : 0);
}

}  // namespace

// Figures whose manager is missing keep their defaults, so this may be called in any scene.
ReplayFigures RunState::Figures() {
  ReplayFigures figures;
  if (const LevelManager* run = LevelManager::Instance.Get()) {
    figures.score = run->score;
    figures.cash = run->cash;
    figures.heat = run->heat;
  }
  if (const PoliceSpawner* spawner = PoliceSpawner::instance.Get()) {
    figures.policeInPlay = static_cast<std::int32_t>(spawner->policeCars.size());
    figures.policeSpawned = spawner->CarsSpawned() + spawner->VansSpawned() + spawner->TanksSpawned();
    figures.policeWrecked = spawner->VehiclesWrecked();
  }
  if (const GameManager* game = GameManager::instance.Get()) figures.dead = game->dead;
  return figures;
}

std::uint64_t RunState::Hash(Engine& engine) {
  StateHash hash;
  // Bodies are told apart only by their place in the list: the same bodies in another order give
  // another hash.
  for (const Rigidbody* body : engine.GetPhysics().Bodies()) {
    const Transform& transform = body->Object().GetTransform();
    AddVector(hash, transform.Position());
    const Quaternion rotation = transform.Rotation();
    hash.F32(rotation.x);
    hash.F32(rotation.y);
    hash.F32(rotation.z);
    hash.F32(rotation.w);
    AddVector(hash, body->velocity());
    AddVector(hash, body->angularVelocity());
  }
  AddFigures(hash, Figures());
  // A missing manager feeds nothing rather than zeros. The two differ in the hash, since even a
  // zero byte multiplies it.
  if (const LevelManager* run = LevelManager::Instance.Get()) {
    hash.F32(run->BonusTimer());
    hash.F32(run->cashReward);
  }
  if (const PoliceSpawner* spawner = PoliceSpawner::instance.Get()) {
    hash.U32(static_cast<std::uint32_t>(spawner->numberOfCarsToSpawn));
    hash.F32(spawner->policeSpawnTime);
  }
  if (const GameManager* game = GameManager::instance.Get()) {
    hash.Byte(game->inCar ? 1 : 0);
    hash.Byte(game->paused ? 1 : 0);
    hash.Byte(game->thirdPersonCamera ? 1 : 0);  // the camera a tap's ray comes from
  }
  const GameClock& clock = engine.GetClock();
  hash.U64(clock.PhysicsStepCount());
  hash.F64(clock.Time());
  // The generator's state shows a draw too many or too few before it has moved anything in the
  // scene.
  const Random::State random = engine.GetRandom().Capture();
  hash.U64(random.state);
  return hash.Value();
}

}  // namespace ravelmoor
