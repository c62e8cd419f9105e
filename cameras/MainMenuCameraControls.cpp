/*
 * Eases the menu camera toward one of two fixed poses and reports the chosen view to the game
 * manager. SwitchCameraPosition merely flips inGarage; the next Glide picks the pose from it, so a
 * flip in mid-glide turns the camera back from wherever it is.
 */
#include "cameras/MainMenuCameraControls.h"

#include <algorithm>

#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

void MainMenuCameraControls::FixedUpdate() { Glide(GetClock().DeltaTime()); }

void MainMenuCameraControls::Glide(float deltaTime) {
  // Both rotations are rebuilt from their angles every step, so a change to the angles takes
  // effect on the next one.
  gR = Quaternion::Euler(garageRotation);
  mR = Quaternion::Euler(mainRotation);
  const Vector3 position = inGarage ? garagePosition : mainPosition;
  const Quaternion rotation = inGarage ? gR : mR;
  if (Camera* camera = cam.Get()) {
    // The object moved is the one that holds cam, which need not be the one this component sits
    // on.
    Transform& placement = camera->Object().GetTransform();
    // Capped at 1, so a long step lands on the pose and never overshoots it.
    const float fraction = std::clamp(deltaTime * timeMultiplier, 0.0f, 1.0f);
    // With timeMultiplier 2 and a 0.02 s step the fraction is 0.04, so a camera 50 units away
    // moves 2 units, then a little less each step.
    const Vector3 current = placement.Position();
    placement.SetPosition(current + (position - current) * fraction);
    placement.SetRotation(Quaternion::Lerp(placement.Rotation(), rotation, fraction));
  } else {
    GetLog().WarningOnce("MainMenuCameraControls.cam", "MainMenuCameraControls on " + Object().Path() +
                                                           ": cam is not set; give it the menu's Camera");
  }
  // Written every step, even without a camera, so a value set elsewhere lasts until the next step
  // at most.
  if (GameManager* game = GameManager::instance.Get()) game->inGarge = inGarage;
}

void MainMenuCameraControls::Describe(TypeBuilder<MainMenuCameraControls>& type) {
  type.Header("MainMenu View Settings")
      .Field("mainPosition", &MainMenuCameraControls::mainPosition)
      .Field("mainRotation", &MainMenuCameraControls::mainRotation)
      .Field("mainScale", &MainMenuCameraControls::mainScale)
      .Header("Garage View Settings")
      .Field("inGarage", &MainMenuCameraControls::inGarage)
      .Field("garagePosition", &MainMenuCameraControls::garagePosition)
      .Field("garageRotation", &MainMenuCameraControls::garageRotation)
      .Field("garageScale", &MainMenuCameraControls::garageScale)
      .Field("cam", &MainMenuCameraControls::cam)
      .Field("timeMultiplier", &MainMenuCameraControls::timeMultiplier);
  type.Method("SwitchCameraPosition", &MainMenuCameraControls::SwitchCameraPosition);
}

}  // namespace ravelmoor
