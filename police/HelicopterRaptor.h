#pragma once

#include "platform/core/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Spins a rotor: a fixed turn every physics step, not scaled by the step time, so the blades read
// as a blur at any frame rate.
class HelicopterRaptor : public Component {
 public:
  // Degrees per step about the object's up: 120 net, so a rotor of three or six blades would look
  // still; four blades show a steady 30 degrees a step.
  static constexpr float kDegreesPerStep = 3000;

  void FixedUpdate() override;

  static void Describe(TypeBuilder<HelicopterRaptor>& type);
};

}  // namespace ravelmoor
