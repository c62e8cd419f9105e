/*
 * Registers a sphere's centre and radius as named fields and passes both, unscaled, to the physics
 * code in a description marked as a sphere.
 */
#include "platform/physics/SphereCollider.h"

namespace ravelmoor {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
  DescribeCollider(type);
  type.Field("center", &SphereCollider::center);
  type.Field("radius", &SphereCollider::radius);
}

ShapeDescription SphereCollider::Shape() const {
  ShapeDescription shape;
  shape.kind = ShapeDescription::Kind::Sphere;
  shape.center = center;
  shape.radius = radius;
  return shape;
}

}  // namespace ravelmoor
