/*
 * Ties each navigation component class to the string the type registry knows it by; changing a
 * string breaks content that uses it.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSettings.h"

namespace ravelmoor {

void RegisterNavigationTypes(TypeRegistry& types) {
  types.Register<NavMeshAgent>("NavMeshAgent");
  types.Register<NavMeshSettings>("NavMeshSettings");
  types.Register<NavMeshWalkable>("NavMeshWalkable");
}

}  // namespace ravelmoor
