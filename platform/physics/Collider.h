#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

class Physics;
class Rigidbody;
struct ColliderState;

// The plain description of a collider's shape, in the collider object's own (unscaled) axes;
// the physics layer scales it by the object's scale.
struct ShapeDescription {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size = Vector3::One();                   // box: full extents
  float radius = 0.5f;                             // sphere, capsule
  float height = 2;                                // capsule: end to end, caps included
  int direction = 1;                               // capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vector3>* vertices = nullptr;  // mesh
  const std::vector<int>* triangles = nullptr;     // mesh: three vertex indices per triangle
};

// A shape on an object. A collider belongs to the nearest Rigidbody on its object or above it;
// without one it is static scenery. A trigger volume reports entries and pushes nothing.
// Disabling the component, or deactivating its object, takes it out of the simulation.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The body this collider moves with, or null for static scenery.
  Rigidbody* attachedRigidbody() const;
  virtual ShapeDescription Shape() const = 0;

 protected:
  Collider();
  template <class T>
  static void DescribeCollider(TypeBuilder<T>& type) {
    type.Field("isTrigger", &Collider::isTrigger);
  }

 private:
  friend class Physics;
  friend class OwnBodyPairFilter;
  std::unique_ptr<ColliderState> state_;
  Physics* physics_ = nullptr;
};

}  // namespace ravelmoor
