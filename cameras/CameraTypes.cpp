/*
 * Registers four camera components with the type registry, each under its class name as a string;
 * content files refer to those strings, so renaming one breaks the content that uses it.
 */
#include "cameras/CameraTypes.h"

#include "cameras/CameraFollow.h"
#include "cameras/GamePlayCameraSwitch.h"
#include "cameras/MainMenuCameraControls.h"
#include "cameras/ThirdPersonCamera.h"
#include "platform/core/TypeRegistry.h"

namespace ravelmoor {

void RegisterCameraTypes(TypeRegistry& types) {
  types.Register<CameraFollow>("CameraFollow");
  types.Register<ThirdPersonCamera>("ThirdPersonCamera");
  types.Register<GamePlayCameraSwitch>("GamePlayCameraSwitch");
  types.Register<MainMenuCameraControls>("MainMenuCameraControls");
}

}  // namespace ravelmoor
