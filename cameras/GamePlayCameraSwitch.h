#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

class Camera;
template <class T>
class TypeBuilder;

// Renders a run through the isometric or the third-person camera, as the game state's
// `thirdPersonCamera` flag says, and sets the shadow distance to suit it. The HUD's camera
// control calls SwitchCamera.
class GamePlayCameraSwitch : public Component {
 public:
  inline static SingletonSlot<GamePlayCameraSwitch> Instance;

  Ref<Camera> isometricCamera;
  Ref<Camera> thirdPersonCamera;

  // Shadows are drawn this far from the camera, world units: the close camera needs them
  // sharp, the high isometric view needs them out to the edge of its wide view.
  static constexpr float kThirdPersonShadowDistance = 90;
  static constexpr float kIsometricShadowDistance = 500;

  void Awake() override { Instance.RegisterIfVacant(*this); }
  void Start() override;

  void SwitchCamera();
  void GetActiveCamera();
  void SetShadowDistance();

  static void Describe(TypeBuilder<GamePlayCameraSwitch>& type);

 private:
  // The game state's flag; false, with a warning once, when there is no game state.
  bool ThirdPersonChosen() const;
};

}  // namespace ravelmoor
