/*
 * Describes the mesh by pointing at this collider's own vertex and triangle lists, not copies, so
 * a ShapeDescription must not outlive the collider.
 */
#include "platform/physics/MeshCollider.h"

namespace ravelmoor {

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
  DescribeCollider(type);
  type.Field("vertices", &MeshCollider::vertices);
  type.Field("triangles", &MeshCollider::triangles);
}

ShapeDescription MeshCollider::Shape() const {
  ShapeDescription shape;
  shape.kind = ShapeDescription::Kind::Mesh;
  shape.vertices = &vertices;
  shape.triangles = &triangles;
  return shape;
}

}  // namespace ravelmoor
