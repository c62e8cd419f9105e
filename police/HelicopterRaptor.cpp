#include "police/HelicopterRaptor.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void HelicopterRaptor::FixedUpdate() {
  Transform& transform = GetTransform();
  // The up direction in world axes is used as Euler angles in the object's own frame: for an
  // upright rotor that is a pure spin about its shaft; a tilted one also picks up some pitch/roll.
  transform.Rotate(transform.Up() * kDegreesPerStep, Space::Self);
}

void HelicopterRaptor::Describe(TypeBuilder<HelicopterRaptor>& type) { (void)type; }

}  // namespace ravelmoor
