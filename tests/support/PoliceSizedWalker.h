#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/maths/Vector3.h"
#include "platform/navigation/NavMeshAgent.h"

namespace ravelmoor::testing {

// A path agent of a police vehicle's size and pace at `at`, for checking that the navigation mesh
// carries police where they must go. It joins the crowd at the next frame.
inline NavMeshAgent& AddPoliceSizedWalker(World& world, Vector3 at) {
  GameObject& walker = world.CreateObject("Walker");
  walker.GetTransform().SetPosition(at);
  walker.SetActive(false);  // the crowd takes an agent's settings when it is enabled
  NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
  agent.speed = 25;
  agent.acceleration = 20;
  agent.angularSpeed = 360;
  agent.radius = 1.2f;
  walker.SetActive(true);
  return agent;
}

}  // namespace ravelmoor::testing
