/*
 * Breaks a scenery object when something tagged Player or Enemy touches it, by solid contact or by
 * trigger. Hit leads to Break, which turns off the object's own collider, loosens each piece and
 * schedules the removal of the whole object.
 */
#include "crashes/BreakableItems.h"

#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ravelmoor {

void BreakableItems::Start() { collider = GetComponent<Collider>(); }

void BreakableItems::Hit(const GameObject& other) {
  if (other.CompareTag("Player")) Break();
  if (other.CompareTag("Enemy")) Break();
}

void BreakableItems::Break() {
  // Off before the pieces come loose, so they do not collide with the shell they sat in.
  if (Collider* own = collider.Get()) own->SetEnabled(false);
  EnableBreakAbleParts();
}

void BreakableItems::EnableBreakAbleParts() {
  for (const Ref<GameObject>& part : breakAbleParts) {
    if (GameObject* piece = part.Get()) LoosenPiece(*piece);
  }
  // Scheduled by name, so this string must match the method registered in Describe.
  Invoke("ClearEverything", kClearSeconds);
}

void BreakableItems::LoosenPiece(GameObject& piece) {
  // Done before the body check, so a piece without a Rigidbody still becomes solid.
  if (Collider* pieceCollider = piece.GetComponent<Collider>()) pieceCollider->SetEnabled(true);
  Rigidbody* body = piece.GetComponent<Rigidbody>();
  if (!body) {
    GetLog().WarningOnce("BreakableItems.pieceBody", "BreakableItems on " + Object().Path() + ": the piece " +
                                                         piece.Path() +
                                                         " has no Rigidbody, so it cannot fall; add one");
    return;
  }
  // Dynamic first: a kinematic body ignores forces.
  body->isKinematic = false;
  // Over a 0.02 s step, 50 newtons give a 1 kg piece 1 unit per second upward, and a 2 kg piece
  // half that.
  body->AddForce(Vector3::Up() * kPieceLift, ForceMode::Force);
}

// A real destruction, pieces included: breakables are not pooled and come back with the scene.
void BreakableItems::ClearEverything() { GetWorld().Destroy(Object()); }

void BreakableItems::Describe(TypeBuilder<BreakableItems>& type) {
  type.Field("breakAbleParts", &BreakableItems::breakAbleParts);
  type.Method("EnableBreakAbleParts", &BreakableItems::EnableBreakAbleParts)
      .Method("ClearEverything", &BreakableItems::ClearEverything);
}

}  // namespace ravelmoor
