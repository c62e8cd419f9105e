#include "police/Helicopter.h"

#include "platform/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/time/GameClock.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {

void Helicopter::Start() {
  // Read once: boarding moves the driver's object along with the vehicle, so this still leads.
  if (const PlayerSpawner* spawner = PlayerSpawner::instance.Get()) target = spawner->player.Get();
}

void Helicopter::FixedUpdate() {
  if (!activeAI) return;
  GameObject* goal = target.Get();
  if (!goal) {
    GetLog().WarningOnce("Helicopter.target", "Helicopter on " + Object().Path() +
                                                  ": no player to follow (is there a PlayerSpawner with a player in "
                                                  "the scene?); it stays where it is");
    return;
  }
  const float dt = GetClock().DeltaTime();
  Fly(*goal, dt);
  TurnToward(*goal, dt);
  ChargeAndAttack(*goal, dt);
}

void Helicopter::Fly(GameObject& goal, float dt) {
  Transform& transform = GetTransform();
  const Vector3 hover = goal.GetTransform().Position() + Vector3(0, Yoffset, 0);
  transform.SetPosition(Vector3::MoveTowards(transform.Position(), hover, moveSpeed * dt));
}

void Helicopter::TurnToward(GameObject& goal, float dt) {
  Transform& transform = GetTransform();
  const Quaternion look = Quaternion::LookRotation(goal.GetTransform().Position() - transform.Position());
  // Dropping x and z leaves the heading alone but no longer a unit quaternion; it is left short
  // on purpose, as the angle and the interpolation below are measured against it, and
  // SetRotation normalises what comes out. Looking down at the player this keeps the nose level.
  const Quaternion heading{0, look.y, 0, look.w};
  transform.SetRotation(Quaternion::RotateTowards(transform.Rotation(), heading, rotSpeed * dt));
}

void Helicopter::ChargeAndAttack(GameObject& goal, float dt) {
  heat += heatMultiplier * dt;
  const float distance = Vector3::Distance(goal.GetTransform().Position(), GetTransform().Position());
  if (distance < kAttackRange && heat >= maxHeat) {
    Attack();
    heat = 0;
    heatMultiplier *= 1.2f;
  }
  // The meter never fills faster than in 2 s; a maxHeat below 2 slows even the first charge.
  if (heatMultiplier >= maxHeat * 0.5f) heatMultiplier = maxHeat * 0.5f;
}

void Helicopter::Attack() { GetLog().Info("Rocket by heli launched"); }

void Helicopter::Describe(TypeBuilder<Helicopter>& type) {
  type.Field("activeAI", &Helicopter::activeAI)
      .Field("target", &Helicopter::target)
      .Field("missilePoint", &Helicopter::missilePoint)
      .Field("moveSpeed", &Helicopter::moveSpeed)
      .Field("attackSpeed", &Helicopter::attackSpeed)
      .Field("rotSpeed", &Helicopter::rotSpeed)
      .Field("Yoffset", &Helicopter::Yoffset)
      .Field("heat", &Helicopter::heat)
      .Field("maxHeat", &Helicopter::maxHeat)
      .Field("heatMultiplier", &Helicopter::heatMultiplier);
  type.Method("Attack", &Helicopter::Attack);
}

}  // namespace ravelmoor
