#include "platform/core/WorldBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace ravelmoor {
namespace {

constexpr char kAxisNames[] = {'x', 'y', 'z'};

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The first axis on which `low` to `high` leaves the world, or -1.
int AxisBeyond(Vector3 low, Vector3 high, float& where) {
  for (int axis = 0; axis < 3; ++axis) {
    const float lowest = Axis(low, axis), highest = Axis(high, axis);
    // Written so that NaN counts as beyond.
    if (!(lowest >= -kWorldReach)) {
      where = lowest;
      return axis;
    }
    if (!(highest <= kWorldReach)) {
      where = highest;
      return axis;
    }
  }
  return -1;
}

// "x 20000 is beyond the world's reach of 10000 either way", or for a collider "the collider
// reaches x 10500, beyond ...".
std::string Beyond(bool collider, int axis, float where) {
  char text[160];
  std::snprintf(text, sizeof text,
                collider ? "the collider reaches %c %g, beyond the world's reach of %g either way"
                         : "%c %g is beyond the world's reach of %g either way",
                kAxisNames[axis], static_cast<double>(where), static_cast<double>(kWorldReach));
  return text;
}

Vector3 Lowest(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Highest(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Half the extents of the shape's box in its own (unscaled) axes; a mesh is handled by its vertices.
Vector3 LocalHalfExtents(const ShapeDescription& shape) {
  switch (shape.kind) {
    case ShapeDescription::Kind::Box:
      return shape.size * 0.5f;
    case ShapeDescription::Kind::Sphere:
      return Vector3::One() * shape.radius;
    case ShapeDescription::Kind::Capsule: {
      Vector3 half = Vector3::One() * shape.radius;
      const float alongAxis = std::max(shape.height * 0.5f, shape.radius);
      (shape.direction == 0 ? half.x : shape.direction == 2 ? half.z : half.y) = alongAxis;
      return half;
    }
    case ShapeDescription::Kind::Mesh:
      break;
  }
  return Vector3::Zero();
}

// The world box around a collider, scaled by the largest of the object's scales so that the
// physics layer's own scaling of spheres and capsules stays inside it.
void ColliderBox(const Transform& transform, const ShapeDescription& shape, Vector3& low, Vector3& high) {
  if (shape.kind == ShapeDescription::Kind::Mesh) {
    low = high = transform.Position();
    if (!shape.vertices) return;
    for (const Vector3& vertex : *shape.vertices) {
      const Vector3 point = transform.TransformPoint(vertex);
      low = Lowest(low, point);
      high = Highest(high, point);
    }
    return;
  }
  const Vector3 scale = transform.LossyScale();
  const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  const Vector3 half = LocalHalfExtents(shape) * largest;
  const Quaternion rotation = transform.Rotation();
  const Vector3 columns[] = {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
  Vector3 reach;
  for (int axis = 0; axis < 3; ++axis) {
    const float extent = std::fabs(Axis(columns[0], axis)) * half.x + std::fabs(Axis(columns[1], axis)) * half.y +
                         std::fabs(Axis(columns[2], axis)) * half.z;
    (axis == 0 ? reach.x : axis == 1 ? reach.y : reach.z) = extent;
  }
  const Vector3 center = transform.TransformPoint(shape.center);
  low = center - reach;
  high = center + reach;
}

void CheckObject(const GameObject& object, FieldReadContext& context) {
  context.objectPath = object.Path();
  const Vector3 position = object.GetTransform().Position();
  float where = 0;
  if (const int axis = AxisBeyond(position, position, where); axis >= 0) {
    context.componentName.clear();
    context.fieldPath = "position";
    context.Fail(Beyond(false, axis, where));
  }
  for (const auto& component : object.Components()) {
    const auto* collider = dynamic_cast<const Collider*>(component.get());
    if (!collider) continue;
    Vector3 low, high;
    ColliderBox(object.GetTransform(), collider->Shape(), low, high);
    if (const int axis = AxisBeyond(low, high, where); axis >= 0) {
      context.componentName = collider->Type().name;
      context.fieldPath = collider->Shape().kind == ShapeDescription::Kind::Mesh ? "vertices" : "center";
      context.Fail(Beyond(true, axis, where));
    }
  }
  for (const GameObject* child : object.Children()) CheckObject(*child, context);
}

}  // namespace

void CheckWorldBounds(const GameObject& root, FieldReadContext& context) { CheckObject(root, context); }

}  // namespace ravelmoor
