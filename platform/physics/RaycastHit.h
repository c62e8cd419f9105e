#pragma once

#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Collider;
class GameObject;
class Rigidbody;

// The nearest collider a ray met.
struct RaycastHit {
  Vector3 point;
  float distance = 0;  // from the ray's origin to `point`
  Vector3 normal;      // of the surface hit, pointing back toward the ray
  Collider* collider = nullptr;
  GameObject* object = nullptr;    // the collider's object
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

}  // namespace ravelmoor
