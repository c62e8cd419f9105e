#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

class Animator;
class BoxCollider;
class CapsuleCollider;
class Collider;
class Rigidbody;
template <class T>
class TypeBuilder;

// The driver on foot: always walking forward, turned by the same steering as a vehicle. He boards
// a parked vehicle by walking into its trigger and dies, falling as a ragdoll, at the first
// touch of a police vehicle, a blast obstacle or a street light, or inside a breakable's trigger.
// Walls and buildings stop him (he walks on the spot and turns away), and falling out of the
// world ends the run.
class DummyController : public Component {
 public:
  float moveSpeed = 5;      // world units per second; about a jog
  float rotateSpeed = 100;  // degrees per second
  Ref<CapsuleCollider> capsuleCollider;
  Ref<BoxCollider> boxCollider;
  std::vector<Ref<Collider>> colliders;  // the ragdoll's limbs, each on its own rigid body
  Ref<Animator> anim;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(GameObject& other) override;
  void OnContactBegin(const Contact& contact) override;

  void AnimatorUpdate();
  void Dead();

  bool IsDead() const { return alreadyDead; }

  static void Describe(TypeBuilder<DummyController>& type);

 private:
  void Walk(float deltaTime);
  bool WayBlocked(float distance);
  void Turn(float deltaTime);
  void SetRagdollActive(bool active);
  float ReadSteering();

  float steerInput = 0;  // the steering read in the last physics step
  float moveInput = 0;   // 1 once walking; he never stops
  Ref<Rigidbody> rb;
  LayerMask solid;  // what can stand in his way: everything but the ground, water, people and triggers
  bool alreadyDead = false;
  // Missing pieces are reported once per driver, without building the message every step.
  bool reportedNoInput = false;
  bool reportedNoAnimator = false;
};

}  // namespace ravelmoor
