/*
 * Turns pointer edges into taps on scene objects. Route hands each edge, in the order it happened,
 * to Press, which remembers the object hit, or to Release, which casts a new ray and notifies the
 * world if it hits the same object. Both ask the interface whether it took the edge this frame, so
 * its answer must be ready before Route runs.
 */
#include "platform/input/SceneTapRouter.h"

#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

void SceneTapRouter::Route() {
  pointerEdges_.Take(engine_.GetInput()).Visit([this](Vector3 at) { Press(at); }, [this](Vector3 at) { Release(at); });
}

void SceneTapRouter::Press(Vector3 at) {
  pressed_ = engine_.GetUi().PressTakenThisFrame() ? nullptr : ObjectAt(at.x, at.y);
}

void SceneTapRouter::Release(Vector3 at) {
  GameObject* pressed = pressed_.Get();
  // Cleared before the early returns, so a release the interface took cannot leave an object for a
  // later one.
  pressed_.Reset();
  if (!pressed || engine_.GetUi().ReleaseTakenThisFrame()) return;
  if (ObjectAt(at.x, at.y) == pressed && pressed->IsActiveInHierarchy()) engine_.GetWorld().NotifyTap(*pressed);
}

GameObject* SceneTapRouter::ObjectAt(float x, float y) const {
  const Camera* camera = Camera::Rendering(engine_);
  if (camera == nullptr) return nullptr;
  LayerMask mask = LayerMask::Everything();
  // Like every picking ray, taps pass through what designers put on the ignore layer.
  const int ignored = engine_.GetContent().LayerIndex("IgnoreRaycast");
  // A negative index leaves the mask whole; shifting by it would be undefined.
  if (ignored >= 0) mask.bits &= ~(1u << ignored);
  const Ray ray = camera->ScreenPointToRay(x, y);
  RaycastHit hit;
  if (!engine_.GetPhysics().Raycast(ray.origin, ray.direction, camera->farClipPlane, mask, hit)) return nullptr;
  return hit.object;
}

}  // namespace ravelmoor
