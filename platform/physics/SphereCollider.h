#pragma once

#include "platform/physics/Collider.h"

namespace ravelmoor {

class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;  // world units before the object's largest scale

  static void Describe(TypeBuilder<SphereCollider>& type);
  ShapeDescription Shape() const override;
};

}  // namespace ravelmoor
