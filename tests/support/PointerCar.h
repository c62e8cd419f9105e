#pragma once

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace ravelmoor::testing {

// A test vehicle that drives as the game's input rule reads a finger: always forward, turning
// while the primary pointer is held on the left or right half below the top 200 pixels. It sets
// its body's velocity each step, so the bot's tests do not hang on a vehicle's tuning.
class PointerCar : public Component {
 public:
  float topSpeed = 18;     // world units per second
  float acceleration = 8;  // world units per second squared
  float turnRate = 1.4f;   // radians per second at full steer

  int steer = 0;  // this step's reading: −1, 0 or +1

  void FixedUpdate() override;
  static void Describe(TypeBuilder<PointerCar>& type);
};

}  // namespace ravelmoor::testing
