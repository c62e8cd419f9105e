#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/maths/Vector3.h"
#include "platform/render/Matrix4.h"

namespace ravelmoor {

// An axis-aligned box in world space; empty until a point is added.
struct Bounds {
  Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector3 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
              std::numeric_limits<float>::lowest()};

  bool Empty() const { return min.x > max.x; }
  Vector3 Center() const { return (min + max) * 0.5f; }
  Vector3 Size() const { return max - min; }

  void Add(Vector3 point) {
    min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
    max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
  }
  void Add(const Bounds& other) {
    if (other.Empty()) return;
    Add(other.min);
    Add(other.max);
  }

  // The box swept `length` along `direction`: everything it passes through on the way.
  Bounds Swept(Vector3 direction, float length) const {
    Bounds swept = *this;
    swept.Add(Bounds{min + direction * length, max + direction * length});
    return swept;
  }

  // The box around this one placed by `model`.
  Bounds Transformed(const Matrix4& model) const {
    if (Empty()) return *this;
    const Vector3 center = Center(), extent = Size() * 0.5f;
    Vector3 newCenter, newExtent;
    float* c = &newCenter.x;
    float* e = &newExtent.x;
    for (int row = 0; row < 3; ++row) {
      c[row] =
          model.At(row, 0) * center.x + model.At(row, 1) * center.y + model.At(row, 2) * center.z + model.At(row, 3);
      e[row] = std::abs(model.At(row, 0)) * extent.x + std::abs(model.At(row, 1)) * extent.y +
               std::abs(model.At(row, 2)) * extent.z;
    }
    return {newCenter - newExtent, newCenter + newExtent};
  }
};

}  // namespace ravelmoor
