#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Camera;
template <class T>
class TypeBuilder;

// The isometric chase camera: keeps the world offset from the player it had at start-up,
// turns smoothly to look at the player, and zooms in after the player's death. It runs every
// physics step, whether or not its camera renders.
class CameraFollow : public Component {
 public:
  Ref<GameObject> carTransform;  // the followed player, taken from the player spawner at start-up
  float followSpeed = 2;         // per second: the share of the distance closed each second; 1 to 10
  float lookSpeed = 5;           // per second: the same for the turn toward the player; 1 to 10
  float defCamSize = 0;          // orthographic half height during the run, units; ~12
  float deathCamSize = 0;        // the half height the death zoom stops at, units; ~7

  static constexpr float kDeathZoomRate = 1.5f;  // units of orthographic size per second

  void Start() override;
  void FixedUpdate() override;
  // One physics step of `deltaTime` seconds.
  void Follow(float deltaTime);

  Vector3 AbsoluteInitCameraPosition() const { return absoluteInitCameraPosition; }

  static void Describe(TypeBuilder<CameraFollow>& type);

 private:
  void LookAtPlayer(float deltaTime);
  void MoveToOffset(float deltaTime);
  void DeathZoom(float deltaTime);

  Vector3 initialCameraPosition;
  Vector3 initialCarPosition;
  Vector3 absoluteInitCameraPosition;  // camera minus player at start-up, world axes
  Ref<Camera> thisCamera;
};

}  // namespace ravelmoor
