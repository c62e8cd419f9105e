/*
 * Turns a collider's description into a Bullet shape with the object's scale worked into its
 * dimensions, and tells whether a shape built earlier can be kept. BuildBulletShape leaves in the
 * ColliderState the scale and description it worked from, and BulletShapeStillFits compares the
 * collider with that record, so both must measure scale the same way. A mesh also leaves its
 * vertex and index buffers there, and they must live as long as the shape.
 */
#include "platform/physics/BulletShapes.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace ravelmoor {
namespace {

Vector3 Absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

std::unique_ptr<btCollisionShape> BuildCapsule(const ShapeDescription& shape, Vector3 scale) {
  const int axis = std::clamp(shape.direction, 0, 2);
  const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
  // A capsule is round, so the larger of the two cross scales sets its radius.
  const float across = axis == 0   ? std::max(scale.y, scale.z)
                       : axis == 1 ? std::max(scale.x, scale.z)
                                   : std::max(scale.x, scale.y);
  const float radius = shape.radius * across;
  // Bullet wants the length between the cap centres: radius 0.5 and height 2 at scale (1, 3, 1)
  // along y give 6 - 1 = 5. A capsule shorter than its two caps gets 0, a plain ball.
  const float cylinder = std::max(shape.height * along - 2 * radius, 0.0f);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
  return std::make_unique<btCapsuleShape>(radius, cylinder);
}

std::unique_ptr<btCollisionShape> BuildMesh(const Collider& collider, const ShapeDescription& shape, Vector3 scale,
                                            ColliderState& state) {
  const std::vector<Vector3>& vertices = *shape.vertices;
  const std::vector<int>& triangles = *shape.triangles;
  // Checked before the state is touched, so a refused mesh leaves the earlier buffers as they
  // were.
  const auto bad = std::find_if(triangles.begin(), triangles.end(),
                                [&](int index) { return index < 0 || index >= static_cast<int>(vertices.size()); });
  if (triangles.empty() || triangles.size() % 3 != 0 || bad != triangles.end()) {
    collider.GetLog().WarningOnce("mesh:" + collider.Object().Path(),
                                  "MeshCollider on " + collider.Object().Path() +
                                      " has no usable triangles: give it vertices and three valid vertex indices "
                                      "per triangle");
    return nullptr;
  }
  state.meshVertices.clear();
  for (const Vector3& vertex : vertices) {
    // The centre is taken out here because the placement adds it back, scaled.
    const Vector3 scaled = Vector3::Scale(vertex - shape.center, scale);
    state.meshVertices.insert(state.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
  }
  state.meshIndices = triangles;
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(triangles.size() / 3);
  // Bullet keeps these pointers and copies nothing, so they are taken only once both vectors are
  // filled; growing either later would leave the shape reading freed memory.
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(state.meshIndices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(state.meshVertices.data());
  part.m_vertexStride = 3 * sizeof(btScalar);
  state.meshArray = std::make_unique<btTriangleIndexVertexArray>();
  state.meshArray->addIndexedMesh(part, PHY_INTEGER);
  return std::make_unique<btBvhTriangleMeshShape>(state.meshArray.get(), true);
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildBulletShape(const Collider& collider, ColliderState& state) {
  const ShapeDescription shape = collider.Shape();
  const Vector3 scale = Absolute(collider.GetTransform().LossyScale());
  state.shapeScale = scale;
  state.shapeBuiltFrom = shape;
  switch (shape.kind) {
    case ShapeDescription::Kind::Box:
      // Bullet takes half extents: a size of 4 at scale 2 gives 4.
      return std::make_unique<btBoxShape>(ToBullet(Vector3::Scale(Absolute(shape.size), scale) * 0.5f));
    case ShapeDescription::Kind::Sphere:
      // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 2, 3) gives
      // 1.5.
      return std::make_unique<btSphereShape>(shape.radius * std::max({scale.x, scale.y, scale.z}));
    case ShapeDescription::Kind::Capsule:
      return BuildCapsule(shape, scale);
    case ShapeDescription::Kind::Mesh:
      return BuildMesh(collider, shape, scale, state);
  }
  return nullptr;
}

bool BulletShapeStillFits(const Collider& collider, const ColliderState& state) {
  if (!state.shape) return false;
  const ShapeDescription shape = collider.Shape();
  const ShapeDescription& built = state.shapeBuiltFrom;
  // A mesh's triangles may have changed in place: it is always built anew.
  if (shape.kind == ShapeDescription::Kind::Mesh || shape.kind != built.kind) return false;
  // The centre is left out: moving it changes the placement, not the shape.
  return shape.size == built.size && shape.radius == built.radius && shape.height == built.height &&
         shape.direction == built.direction && Absolute(collider.GetTransform().LossyScale()) == state.shapeScale;
}

}  // namespace ravelmoor
