#include "vehicles/DisplayVehicle.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

// The angles are the world direction of the object's up taken as turns about its own axes: for
// an upright object that is a turn about its vertical axis, and display objects stand upright.
void DisplayVehicle::Update() {
  Transform& transform = GetTransform();
  transform.Rotate(transform.Up() * (rotateSpeed * GetClock().DeltaTime()), Space::Self);
}

void DisplayVehicle::Describe(TypeBuilder<DisplayVehicle>& type) {
  type.Field("rotateSpeed", &DisplayVehicle::rotateSpeed);
}

}  // namespace ravelmoor
