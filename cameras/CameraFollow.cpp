/*
 * Eases the camera's object toward a fixed world offset from the player while turning it to face
 * him, and shrinks the view once the game manager reports a death. Start looks up the player and
 * measures that offset once, so the player must exist and both must be in place before it runs.
 * After that each physics step passes through Follow, which turns, moves and then zooms.
 */
#include "cameras/CameraFollow.h"

#include <algorithm>

#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/time/GameClock.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {

void CameraFollow::Start() {
  // A spawner replaces whatever carTransform held, even with null when it has no player; without a
  // spawner the field keeps its value.
  if (const PlayerSpawner* spawner = PlayerSpawner::instance.Get()) carTransform = spawner->player.Get();
  thisCamera = GetComponent<Camera>();
  if (thisCamera && carTransform) thisCamera->keepInSight = carTransform;
  if (!carTransform) {
    GetLog().WarningOnce("CameraFollow.player", "CameraFollow on " + Object().Path() +
                                                    ": no player to follow (the scene needs a PlayerSpawner that "
                                                    "creates one); the camera stays where it is");
  } else {
    initialCameraPosition = GetTransform().Position();
    initialCarPosition = carTransform->GetTransform().Position();
    // A camera at (10, 20, -10) and a player at (2, 0, 3) give (8, 20, -13).
    absoluteInitCameraPosition = initialCameraPosition - initialCarPosition;
  }
  if (!thisCamera) {
    GetLog().WarningOnce("CameraFollow.camera", "CameraFollow on " + Object().Path() +
                                                    ": no Camera on the same object, so it cannot zoom; add one");
    // Turning and moving need just the transform, so they go on without a Camera.
    return;
  }
  thisCamera->orthographicSize = defCamSize;
  defCamSize = thisCamera->orthographicSize;
}

void CameraFollow::FixedUpdate() { Follow(GetClock().DeltaTime()); }

void CameraFollow::Follow(float deltaTime) {
  if (carTransform) {
    // The turn aims from where the camera was before this step's move.
    LookAtPlayer(deltaTime);
    MoveToOffset(deltaTime);
  }
  // Outside the player check, so the zoom runs even with nobody to follow.
  DeathZoom(deltaTime);
}

void CameraFollow::LookAtPlayer(float deltaTime) {
  Transform& camera = GetTransform();
  const Quaternion look =
      Quaternion::LookRotation(carTransform->GetTransform().Position() - camera.Position(), Vector3::Up());
  camera.SetRotation(Quaternion::Lerp(camera.Rotation(), look, std::min(lookSpeed * deltaTime, 1.0f)));
}

// The offset stays in world axes, so the camera keeps its compass bearing when the player turns.
void CameraFollow::MoveToOffset(float deltaTime) {
  Transform& camera = GetTransform();
  const Vector3 current = camera.Position();
  const Vector3 desired = carTransform->GetTransform().Position() + absoluteInitCameraPosition;
  // At speed 2 and a 0.02 s step this is 0.04: a gap of 10 shrinks to 9.6, so the camera trails a
  // moving player. The cap keeps a long step from overshooting.
  const float fraction = std::clamp(followSpeed * deltaTime, 0.0f, 1.0f);
  camera.SetPosition(current + (desired - current) * fraction);
}

// Stops at the first step that reaches deathCamSize, possibly a little below it.
void CameraFollow::DeathZoom(float deltaTime) {
  const GameManager* game = GameManager::instance.Get();
  if (!game || !game->dead || !thisCamera) return;
  // From 12 toward 7 in 0.02 s steps, each takes off 0.03, so step 167 ends the zoom at about
  // 6.99.
  if (thisCamera->orthographicSize > deathCamSize) thisCamera->orthographicSize -= kDeathZoomRate * deltaTime;
}

void CameraFollow::Describe(TypeBuilder<CameraFollow>& type) {
  type.Field("carTransform", &CameraFollow::carTransform)
      .Field("followSpeed", &CameraFollow::followSpeed)
      .Range(1, 10)
      .Field("lookSpeed", &CameraFollow::lookSpeed)
      .Range(1, 10)
      .Field("defCamSize", &CameraFollow::defCamSize)
      .Field("deathCamSize", &CameraFollow::deathCamSize);
}

}  // namespace ravelmoor
