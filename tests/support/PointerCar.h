#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {
class Engine;
class GameObject;
}  // namespace ravelmoor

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

  // A bare pointer car on the player's layer at that pose, made the player spawner's player so
  // the bot drives it. The type must be registered under "PointerCar".
  static GameObject& Place(Engine& engine, Vector3 position, float headingDegrees);

  void FixedUpdate() override;
  static void Describe(TypeBuilder<PointerCar>& type);
};

}  // namespace ravelmoor::testing
