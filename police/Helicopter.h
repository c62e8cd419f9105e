#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A police helicopter placed in a run scene: it flies at Yoffset above the player, turns to face
// them about the vertical only, and fires whenever its attack meter is full and they are near.
// It reads no pause or death flag; only a time scale of 0 stops it.
class Helicopter : public Component {
 public:
  // Attacks reach this far, in world units, measured in three dimensions.
  static constexpr float kAttackRange = 30;

  bool activeAI = false;  // clearing it freezes flight, turning and the meter alike
  Ref<GameObject> target;
  Ref<GameObject> missilePoint;  // where rockets would leave; nothing launches from it yet
  float moveSpeed = 0;           // units per second; a little above the police cars', ~20
  float attackSpeed = 0;         // kept for designers; nothing reads it
  float rotSpeed = 0;            // degrees per second about the vertical; ~90
  float Yoffset = 0;             // units above the target; ~16 keeps it in the isometric view
  float heat = 0;                // the attack meter, its own and not the run's heat
  float maxHeat = 0;             // meter value needed to attack; ~10
  float heatMultiplier = 1;      // meter gain per second; each attack multiplies it by 1.2

  void Start() override;
  void FixedUpdate() override;

  void Attack();

  static void Describe(TypeBuilder<Helicopter>& type);

 private:
  void Fly(GameObject& goal, float dt);
  void TurnToward(GameObject& goal, float dt);
  void ChargeAndAttack(GameObject& goal, float dt);
};

}  // namespace ravelmoor
