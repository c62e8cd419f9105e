#pragma once

#include <LinearMath/btTransform.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ravelmoor {

// Where the segment from `from` to `to` enters the box of half extents `half` at `pose`: the
// fraction along the segment and the box axis of the face it crosses. A segment that starts
// inside misses, as Bullet's convex cast does. Exact, and many times cheaper than that cast.
inline bool SegmentEntersBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
                             btScalar& enter, int& enterAxis) {
  const btVector3 start = pose.invXform(from);
  const btVector3 along = pose.getBasis().transpose() * (to - from);
  enter = 0;
  enterAxis = -1;
  btScalar leave = 1;
  const btScalar parallel = along.length() * btScalar(1e-6);
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(along[axis]) <= parallel) {
      if (start[axis] < -half[axis] || start[axis] > half[axis]) return false;
      continue;
    }
    btScalar in = (-half[axis] - start[axis]) / along[axis];
    btScalar out = (half[axis] - start[axis]) / along[axis];
    if (in > out) std::swap(in, out);
    if (in > enter) {
      enter = in;
      enterAxis = axis;
    }
    leave = std::min(leave, out);
    if (enter > leave) return false;
  }
  return enterAxis >= 0;
}

// The face normal, in world axes, that a segment entering across `enterAxis` meets.
inline btVector3 EnteredFaceNormal(const btTransform& pose, const btVector3& from, const btVector3& to, int enterAxis) {
  const btVector3 along = pose.getBasis().transpose() * (to - from);
  btVector3 normal(0, 0, 0);
  normal[enterAxis] = along[enterAxis] > 0 ? -1 : 1;
  return pose.getBasis() * normal;
}

}  // namespace ravelmoor
