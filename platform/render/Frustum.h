#pragma once

#include "platform/render/Bounds.h"
#include "platform/render/Matrix4.h"

namespace ravelmoor {

// The six planes of what a view-projection matrix sees (a camera's view, or the light's box of
// the shadow map), for throwing away what lies wholly outside before it is drawn.
class Frustum {
 public:
  // Sees everything.
  Frustum() = default;
  explicit Frustum(const Matrix4& viewProjection);

  // False only when `box` lies wholly outside one of the planes: a box near a corner may pass.
  bool Intersects(const Bounds& box) const;

 private:
  struct Plane {
    Vector3 normal;  // points inside
    float offset = 0;
  };
  Plane planes_[6];
  bool everything_ = true;
};

}  // namespace ravelmoor
