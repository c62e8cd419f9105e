/*
 * Enters the six physics component types in the type registry, each C++ class paired with a string
 * key. The keys are separate literals, so renaming a class leaves its key, and content using it,
 * unchanged.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace ravelmoor {

void RegisterPhysicsTypes(TypeRegistry& types) {
  types.Register<Rigidbody>("Rigidbody");
  types.Register<BoxCollider>("BoxCollider");
  types.Register<SphereCollider>("SphereCollider");
  types.Register<CapsuleCollider>("CapsuleCollider");
  types.Register<MeshCollider>("MeshCollider");
  types.Register<WheelCollider>("WheelCollider");
}

}  // namespace ravelmoor
