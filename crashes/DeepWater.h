#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// On the trigger volume of deep water, from just below its surface to its bed: a vehicle that
// drives off a quay is lost there. A drivable vehicle is destroyed as a crash destroys it (the
// driven one ends the run, a parked one does not); a police vehicle is wrecked and goes back to
// its pool. The trigger is tagged "Breakable", so the driver on foot dies in it by his own rule.
class DeepWater : public Component {
 public:
  void OnTriggerEnter(GameObject& other) override;

  static void Describe(TypeBuilder<DeepWater>& type);
};

}  // namespace ravelmoor
