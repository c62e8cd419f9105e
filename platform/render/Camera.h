#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Color.h"
#include "platform/render/Matrix4.h"
#include "platform/render/Ray.h"

namespace ravelmoor {

class Engine;

// A view into the scene from its object, looking along the object's forward (+z). Of the
// enabled cameras the one with the highest `depth` renders (of equals, the one enabled last).
class Camera : public Component {
 public:
  bool orthographic = false;
  // Half the view's height in world units when orthographic; settable every step (10 to 30 for
  // the isometric chase view).
  float orthographicSize = 5;
  float fieldOfView = 60;  // vertical, degrees, when perspective
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.47f, 0.62f, 0.78f, 1};
  int depth = 0;
  // What the camera follows: merged scenery (a building, a wall) between the two is drawn
  // see-through while it is in the way. Chase cameras set it to the player.
  Ref<GameObject> keepInSight;

  void OnEnable() override;
  void OnDisable() override;

  // The ray from the camera through a screen pixel, origin at the bottom-left corner of the
  // screen (Input's pointer positions and screen size), starting on the near plane.
  Ray ScreenPointToRay(float x, float y) const;
  Ray ScreenPointToRay(Vector3 screenPoint) const { return ScreenPointToRay(screenPoint.x, screenPoint.y); }

  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix(float aspect) const;
  // Width over height of the screen.
  float ScreenAspect() const;

  // The camera that renders now, or null.
  static Camera* Rendering(Engine& engine);

  static void Describe(TypeBuilder<Camera>& type);
};

}  // namespace ravelmoor
