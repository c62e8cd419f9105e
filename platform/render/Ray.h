#pragma once

#include "platform/maths/Vector3.h"

namespace ravelmoor {

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace ravelmoor
