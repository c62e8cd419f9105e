#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace ravelmoor {

// A triangle mesh for static scenery (roads, ramps, terrain); on a rigid body it is ignored with
// a warning, because moving meshes do not collide reliably.
class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;  // in the object's own axes
  std::vector<int> triangles;     // three indices into vertices per triangle

  static void Describe(TypeBuilder<MeshCollider>& type);
  ShapeDescription Shape() const override;
};

}  // namespace ravelmoor
