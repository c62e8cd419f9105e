#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/maths/Vector3.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;

namespace ravelmoor {

class Engine;
class NavMeshAgent;

// The scene's navigation mesh, built from its static colliders when a scene with navigation
// settings starts (or when an agent first needs it after walkable ground changed), and the path
// agents that move over it in the physics loop.
class Navigation {
 public:
  // Where the scene's mesh came from: voxelised here, or read from the data folder or the game's.
  enum class MeshSource { None, Built, DataFolder, Shipped };

  explicit Navigation(Engine& engine);
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // Where the meshes built from the shipped content with the game are kept (its "navmesh" folder
  // is looked in), so that a fresh data folder loads them instead of voxelising the scene.
  void SetShippedMeshes(std::filesystem::path folder) { shippedMeshes_ = std::move(folder); }
  // Marks the mesh as out of date: a scene brought settings or walkable ground.
  void Invalidate() { dirty_ = true; }
  // Builds the mesh now if it is out of date, so the first agent does not pay for it mid-run.
  void EnsureBuilt();
  // Moves every enabled agent by one step of `seconds`.
  void Step(float seconds);
  bool HasMesh() const { return navMesh_ != nullptr; }
  MeshSource Source() const { return source_; }
  // The nearest point of the mesh within `searchDistance`; false when there is none.
  bool NearestPoint(Vector3 point, float searchDistance, Vector3& nearest);

  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  bool RequestMove(NavMeshAgent& agent, Vector3 target);

  // Closes the polygons of moving ground (walkable colliders on a kinematic body) that overlap a
  // box (centre and half extents, world axes) to routes, or opens them again; every agent with a
  // destination plans afresh. An agent standing on a closed polygon may still drive off it. Kept
  // across rebuilds of the mesh.
  void SetAreaClosed(Vector3 center, Vector3 halfExtents, bool closed);

 private:
  void Build();
  void Clear();
  void ApplyToObject(NavMeshAgent& agent, float seconds);
  void ApplyClosedAreas();
  void ChooseFilter(NavMeshAgent& agent);
  bool OnClosedPolygon(const NavMeshAgent& agent) const;

  struct ClosedArea {
    Vector3 center;
    Vector3 halfExtents;
  };

  Engine& engine_;
  std::filesystem::path shippedMeshes_;
  dtNavMesh* navMesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::vector<NavMeshAgent*> agents_;
  std::vector<ClosedArea> closedAreas_;
  std::vector<std::uint64_t> closedPolygons_;  // Detour's polygon references
  float climb_ = 0;                            // the mesh's agent climb, world units
  MeshSource source_ = MeshSource::None;
  bool dirty_ = true;
};

}  // namespace ravelmoor
