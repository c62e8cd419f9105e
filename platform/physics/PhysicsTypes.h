#pragma once

namespace ravelmoor {

class TypeRegistry;

// Rigidbody, the colliders and WheelCollider, by the names content uses.
void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace ravelmoor
