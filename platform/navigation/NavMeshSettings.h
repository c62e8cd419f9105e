#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

// The navigation mesh settings of a scene: one on any object of the scene file.
class NavMeshSettings : public Component {
 public:
  float agentRadius = 0.5f;  // world units; the mesh keeps this far from walls. 1.2 for a police car
  float agentHeight = 2;     // clearance under overhangs
  float agentClimb = 0.4f;   // the highest step an agent walks up
  float cellSize = 0.3f;     // horizontal resolution of the mesh; smaller is finer and slower to build

  static void Describe(TypeBuilder<NavMeshSettings>& type);
  void OnEnable() override;
  void Start() override;
};

// Marks the colliders of this object and its children as ground that agents walk on; every
// other static collider is an obstacle.
class NavMeshWalkable : public Component {
 public:
  static void Describe(TypeBuilder<NavMeshWalkable>& type);
  void OnEnable() override;
};

}  // namespace ravelmoor
