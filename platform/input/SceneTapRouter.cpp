#include "platform/input/SceneTapRouter.h"

#include "platform/ContentStore.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

void SceneTapRouter::Route() {
  const Input& input = engine_.GetInput();
  const bool held = input.IsPointerHeld();
  const bool pressedNow = held && !pointerWasHeld_;
  const bool releasedNow = !held && pointerWasHeld_;
  pointerWasHeld_ = held;
  if (!pressedNow && !releasedNow) return;

  if (engine_.GetUi().PointerTakenThisFrame()) {
    pressed_.Reset();
    return;
  }
  const Vector3 pointer = input.PointerPosition();
  GameObject* under = ObjectAt(pointer.x, pointer.y);
  if (pressedNow) {
    pressed_ = under;
    return;
  }
  const bool sameObject = under != nullptr && pressed_ == under;
  pressed_.Reset();
  if (sameObject && under->IsActiveInHierarchy()) engine_.GetWorld().NotifyTap(*under);
}

GameObject* SceneTapRouter::ObjectAt(float x, float y) const {
  const Camera* camera = Camera::Rendering(engine_);
  if (camera == nullptr) return nullptr;
  LayerMask mask = LayerMask::Everything();
  // Like every picking ray, taps pass through what designers put on the ignore layer.
  const int ignored = engine_.GetContent().LayerIndex("IgnoreRaycast");
  if (ignored >= 0) mask.bits &= ~(1u << ignored);
  const Ray ray = camera->ScreenPointToRay(x, y);
  RaycastHit hit;
  if (!engine_.GetPhysics().Raycast(ray.origin, ray.direction, camera->farClipPlane, mask, hit)) return nullptr;
  return hit.object;
}

}  // namespace ravelmoor
