/*
 * Registers a box's centre and size beside the fields colliders share, and passes both on unscaled
 * in its shape description.
 */
#include "platform/physics/BoxCollider.h"

namespace ravelmoor {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
  DescribeCollider(type);
  type.Field("center", &BoxCollider::center);
  type.Field("size", &BoxCollider::size);
}

ShapeDescription BoxCollider::Shape() const {
  ShapeDescription shape;
  shape.kind = ShapeDescription::Kind::Box;
  shape.center = center;
  shape.size = size;
  return shape;
}

}  // namespace ravelmoor
