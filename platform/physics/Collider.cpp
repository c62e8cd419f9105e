/*
 * Ties a collider's component life to Physics: enabling registers it, disabling withdraws it but
 * keeps its state, and destruction drops that too.
 */
#include "platform/physics/Collider.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletState.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ravelmoor {

Collider::Collider() = default;

Collider::~Collider() {
  // Forget resets state_, so nothing is left to do here after OnDestroy.
  if (physics_ && state_) physics_->Forget(*this);
}

void Collider::OnEnable() { GetEngine().GetPhysics().Register(*this); }

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

void Collider::OnDestroy() {
  if (physics_) physics_->Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (GameObject* node = &Object(); node; node = node->Parent()) {
    Rigidbody* body = node->GetComponent<Rigidbody>();
    // A body that is not simulated is passed over, so one further up may take the collider.
    if (body && body->IsSimulated()) return body;
  }
  return nullptr;
}

}  // namespace ravelmoor
