#pragma once

#include "platform/physics/Collider.h"

namespace ravelmoor {

class BoxCollider : public Collider {
 public:
  Vector3 center;                 // in the object's own axes
  Vector3 size = Vector3::One();  // full extents in world units before the object's scale

  static void Describe(TypeBuilder<BoxCollider>& type);
  ShapeDescription Shape() const override;
};

}  // namespace ravelmoor
