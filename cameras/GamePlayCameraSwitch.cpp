/*
 * Turns one flag on the game manager into the choice of enabled camera and the matching shadow
 * distance. The flag is the single source of truth: ThirdPersonChosen reads it afresh each time,
 * and GetActiveCamera applies it to both cameras rather than returning one. Code elsewhere that
 * changes the flag must call GetActiveCamera for the change to show.
 */
#include "cameras/GamePlayCameraSwitch.h"

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

namespace ravelmoor {
namespace {

// Accepts null because Start carries on after warning about a missing camera.
void SetCameraEnabled(Camera* camera, bool enabled) {
  if (camera) camera->SetEnabled(enabled);
}

// The run is heard from the listener that follows the player, not from either camera.
void SilenceListener(Camera* camera) {
  if (!camera) return;
  if (AudioListener* listener = camera->GetComponent<AudioListener>()) listener->SetEnabled(false);
}

}  // namespace

void GamePlayCameraSwitch::Start() {
  if (!isometricCamera || !thirdPersonCamera) {
    GetLog().WarningOnce("GamePlayCameraSwitch.cameras",
                         "GamePlayCameraSwitch on " + Object().Path() +
                             ": set both isometricCamera and thirdPersonCamera; the missing one is never shown");
  }
  // This switches the Camera component alone; the listeners silenced below are separate
  // components, and GetActiveCamera never turns them back on.
  SetCameraEnabled(thirdPersonCamera.Get(), false);
  SilenceListener(isometricCamera.Get());
  SilenceListener(thirdPersonCamera.Get());
  GetActiveCamera();
}

void GamePlayCameraSwitch::SwitchCamera() {
  // The flag has to flip before GetActiveCamera reads it. Without a game manager nothing flips,
  // and the isometric view stays.
  if (GameManager* game = GameManager::instance.Get()) game->thirdPersonCamera = !game->thirdPersonCamera;
  GetActiveCamera();
  SetShadowDistance();
}

void GamePlayCameraSwitch::GetActiveCamera() {
  const bool thirdPerson = ThirdPersonChosen();
  // The two cameras get opposite values from one reading of the flag, so they are not both left
  // enabled.
  SetCameraEnabled(isometricCamera.Get(), !thirdPerson);
  SetCameraEnabled(thirdPersonCamera.Get(), thirdPerson);
  SetShadowDistance();
}

void GamePlayCameraSwitch::SetShadowDistance() {
  // The distance is a setting of the engine's renderer, not of either camera, so it must be set
  // again whenever the view changes.
  GetEngine().GetRender().Settings().SetShadowDistance(ThirdPersonChosen() ? kThirdPersonShadowDistance
                                                                           : kIsometricShadowDistance);
}

bool GamePlayCameraSwitch::ThirdPersonChosen() const {
  if (const GameManager* game = GameManager::instance.Get()) return game->thirdPersonCamera;
  GetLog().WarningOnce("GamePlayCameraSwitch.gameManager",
                       "GamePlayCameraSwitch on " + Object().Path() +
                           ": no GameManager, so the isometric camera is used; load the run from a scene that has one");
  return false;
}

void GamePlayCameraSwitch::Describe(TypeBuilder<GamePlayCameraSwitch>& type) {
  type.Field("isometricCamera", &GamePlayCameraSwitch::isometricCamera)
      .Field("thirdPersonCamera", &GamePlayCameraSwitch::thirdPersonCamera);
  type.Method("SwitchCamera", &GamePlayCameraSwitch::SwitchCamera)
      .Method("GetActiveCamera", &GamePlayCameraSwitch::GetActiveCamera)
      .Method("SetShadowDistance", &GamePlayCameraSwitch::SetShadowDistance);
}

}  // namespace ravelmoor
