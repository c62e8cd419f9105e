#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEdges.h"

namespace ravelmoor {

class Engine;

// Sends taps that the interface did not take to the scene object under the pointer: a ray from
// the rendering camera through the pointer to the nearest collider. A tap is a press and a
// release over the same object; the object's components get OnTap at the release.
class SceneTapRouter {
 public:
  explicit SceneTapRouter(Engine& engine) : engine_(engine) {}

  // Once a frame, after the interface has seen the pointer.
  void Route();

  // The object whose collider is under the screen point, or null (no camera, nothing there).
  GameObject* ObjectAt(float x, float y) const;

 private:
  void Press(Vector3 at);
  void Release(Vector3 at);

  Engine& engine_;
  PointerEdges pointerEdges_;
  Ref<GameObject> pressed_;
};

}  // namespace ravelmoor
