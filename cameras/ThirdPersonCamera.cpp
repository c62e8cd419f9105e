/*
 * Eases the camera toward an offset that turns with the player, then turns it to face him. Start
 * takes the target from the spawner, and each physics step runs Follow, which picks the offset
 * from the game manager's inCar flag, so getting in or out shifts the goal at once while the
 * camera glides there.
 */
#include "cameras/ThirdPersonCamera.h"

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

void ThirdPersonCamera::Start() {
  if (const PlayerSpawner* spawner = PlayerSpawner::instance.Get()) target = spawner->player.Get();
  if (Camera* camera = GetComponent<Camera>(); camera && target) camera->keepInSight = target;
}

void ThirdPersonCamera::FixedUpdate() { Follow(GetClock().DeltaTime()); }

void ThirdPersonCamera::Follow(float deltaTime) {
  if (!target) {
    GetLog().Warning("CarCameraFollow: No target assigned!");
    return;
  }
  const GameManager* game = GameManager::instance.Get();
  // With no game manager the player counts as walking.
  const Vector3 localOffset = game && game->inCar ? offset : characterOffset;
  const Transform& followed = target->GetTransform();
  Transform& camera = GetTransform();

  const Vector3 current = camera.Position();
  // Rotating the offset keeps the camera behind the target: for one facing +x, (0, 5, -3) becomes
  // (-3, 5, 0) in world axes.
  const Vector3 desired = followed.Position() + followed.Rotation() * localOffset;
  const float fraction = std::clamp(smoothSpeed * deltaTime, 0.0f, 1.0f);
  camera.SetPosition(current + (desired - current) * fraction);

  // The turn aims from where the camera has just moved to.
  const Quaternion look = Quaternion::LookRotation(followed.Position() - camera.Position(), Vector3::Up());
  // At speed 10 and a 0.02 s step the camera makes a fifth of the remaining turn; the cap at 1
  // stops a long step at the target direction.
  camera.SetRotation(Quaternion::Slerp(camera.Rotation(), look, std::min(rotationSpeed * deltaTime, 1.0f)));
}

void ThirdPersonCamera::Describe(TypeBuilder<ThirdPersonCamera>& type) {
  type.Field("target", &ThirdPersonCamera::target)
      .Field("offset", &ThirdPersonCamera::offset)
      .Field("characterOffset", &ThirdPersonCamera::characterOffset)
      .Field("smoothSpeed", &ThirdPersonCamera::smoothSpeed)
      .Field("rotationSpeed", &ThirdPersonCamera::rotationSpeed);
}

}  // namespace ravelmoor
