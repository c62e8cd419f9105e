#include "platform/navigation/NavMeshSettings.h"

#include "platform/Engine.h"
#include "platform/navigation/Navigation.h"

namespace ravelmoor {

void NavMeshSettings::Describe(TypeBuilder<NavMeshSettings>& type) {
  type.Field("agentRadius", &NavMeshSettings::agentRadius);
  type.Field("agentHeight", &NavMeshSettings::agentHeight);
  type.Field("agentClimb", &NavMeshSettings::agentClimb);
  type.Field("cellSize", &NavMeshSettings::cellSize);
}

void NavMeshSettings::OnEnable() { GetEngine().GetNavigation().Invalidate(); }

// The scene's first frame pays for the mesh; a police car entering the chase later does not.
void NavMeshSettings::Start() { GetEngine().GetNavigation().EnsureBuilt(); }

void NavMeshWalkable::Describe(TypeBuilder<NavMeshWalkable>&) {}

void NavMeshWalkable::OnEnable() { GetEngine().GetNavigation().Invalidate(); }

}  // namespace ravelmoor
