#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Keeps the run's audio listener on the player, so that the vehicles' positional sounds are heard
// from the player's place; the chase cameras' own listeners are switched off.
class ListenerScript : public Component {
 public:
  Ref<GameObject> target;  // the player read at start-up; after boarding the driver rides in the vehicle

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<ListenerScript>& type);
};

}  // namespace ravelmoor
