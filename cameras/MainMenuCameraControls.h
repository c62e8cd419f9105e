#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Camera;
template <class T>
class TypeBuilder;

// The one camera outside a run, gliding every physics step toward the main-menu view or the
// garage view. The game state's `inGarge` follows the chosen view at once, before the camera has
// arrived, so the garage's taps are refused as soon as the player leaves it.
class MainMenuCameraControls : public Component {
 public:
  Vector3 mainPosition;
  Vector3 mainRotation;  // degrees about x, y and z
  Vector3 mainScale;     // kept for designers; nothing reads it
  bool inGarage = false;
  Vector3 garagePosition;
  Vector3 garageRotation;
  Vector3 garageScale;  // kept for designers; nothing reads it
  Ref<Camera> cam;
  float timeMultiplier = 0;  // per second; 0 holds the camera still

  // Bound to the scene's garage and back controls.
  void SwitchCameraPosition() { inGarage = !inGarage; }

  void FixedUpdate() override;
  // One physics step of `deltaTime` seconds.
  void Glide(float deltaTime);

  static void Describe(TypeBuilder<MainMenuCameraControls>& type);

 private:
  Quaternion gR;
  Quaternion mR;
};

}  // namespace ravelmoor
