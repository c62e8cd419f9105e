#include "platform/render/Frustum.h"

namespace ravelmoor {

Frustum::Frustum(const Matrix4& m) : everything_(false) {
  // A clip-space point is inside while −w ≤ x, y, z ≤ w: each bound is a row sum of the matrix.
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const float sign = side == 0 ? 1.0f : -1.0f;
      Plane& plane = planes_[axis * 2 + side];
      plane.normal = {m.At(3, 0) + sign * m.At(axis, 0), m.At(3, 1) + sign * m.At(axis, 1),
                      m.At(3, 2) + sign * m.At(axis, 2)};
      plane.offset = m.At(3, 3) + sign * m.At(axis, 3);
    }
  }
}

bool Frustum::Intersects(const Bounds& box) const {
  if (everything_) return true;
  if (box.Empty()) return false;
  for (const Plane& plane : planes_) {
    // The box's corner furthest along the plane's inward normal.
    const Vector3 far{plane.normal.x >= 0 ? box.max.x : box.min.x, plane.normal.y >= 0 ? box.max.y : box.min.y,
                      plane.normal.z >= 0 ? box.max.z : box.min.z};
    if (Vector3::Dot(plane.normal, far) + plane.offset < 0) return false;
  }
  return true;
}

}  // namespace ravelmoor
