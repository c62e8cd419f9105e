#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The third-person chase camera: sits behind and above the player in the player's own axes,
// closer behind the driver on foot than behind a vehicle, and turns smoothly to look at him.
// It runs every physics step, whether or not its camera renders.
class ThirdPersonCamera : public Component {
 public:
  Ref<GameObject> target;                   // the followed player, taken from the player spawner at start-up
  Vector3 offset{0, 5, -3};                 // from the target in a vehicle, in its axes (x right, y up, z forward)
  Vector3 characterOffset{0, 3.9f, -4.5f};  // the same while the driver walks
  float smoothSpeed = 3;                    // per second: the share of the distance closed each second
  float rotationSpeed = 10;                 // per second: the same for the turn toward the target

  void Start() override;
  void FixedUpdate() override;
  // One physics step of `deltaTime` seconds.
  void Follow(float deltaTime);

  static void Describe(TypeBuilder<ThirdPersonCamera>& type);
};

}  // namespace ravelmoor
