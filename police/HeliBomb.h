#pragma once

#include "platform/core/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A bomb or rocket that flies on at a constant speed once it exists. Nothing in the game creates
// one yet; designers may place it.
class HeliBomb : public Component {
 public:
  float speed = 10;  // units per second

  void FixedUpdate() override;

  static void Describe(TypeBuilder<HeliBomb>& type);
};

}  // namespace ravelmoor
