#pragma once

namespace ravelmoor {

class TypeRegistry;

// NavMeshAgent, NavMeshSettings and NavMeshWalkable, by the names content uses.
void RegisterNavigationTypes(TypeRegistry& types);

}  // namespace ravelmoor
