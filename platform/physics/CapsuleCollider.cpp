/*
 * Describes the capsule twice over: Describe names its fields, with the shared isTrigger, to the
 * type builder, and Shape copies their current values into a new ShapeDescription whose other
 * members keep their defaults.
 */
#include "platform/physics/CapsuleCollider.h"

namespace ravelmoor {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
  DescribeCollider(type);
  type.Field("center", &CapsuleCollider::center);
  type.Field("radius", &CapsuleCollider::radius);
  type.Field("height", &CapsuleCollider::height);
  type.Field("direction", &CapsuleCollider::direction);
}

ShapeDescription CapsuleCollider::Shape() const {
  ShapeDescription shape;
  shape.kind = ShapeDescription::Kind::Capsule;
  shape.center = center;
  shape.radius = radius;
  shape.height = height;
  shape.direction = direction;
  return shape;
}

}  // namespace ravelmoor
