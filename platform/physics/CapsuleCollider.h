#pragma once

#include "platform/physics/Collider.h"

namespace ravelmoor {

class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2;   // end to end, caps included; 1.8 for a standing driver
  int direction = 1;  // the long axis: 0 x, 1 y, 2 z

  static void Describe(TypeBuilder<CapsuleCollider>& type);
  ShapeDescription Shape() const override;
};

}  // namespace ravelmoor
