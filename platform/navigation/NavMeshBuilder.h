#pragma once

#include <vector>

class dtNavMesh;

namespace ravelmoor {

class Log;

// Triangles for the navigation mesh, with which of them agents may walk on.
struct NavGeometry {
  std::vector<float> vertices;          // x, y, z per vertex
  std::vector<int> triangles;           // three vertex indices per triangle
  std::vector<unsigned char> walkable;  // one flag per triangle
};

struct NavBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float agentClimb = 0.4f;
  float cellSize = 0.3f;
};

// Recast's voxel pipeline into one Detour tile; null, with the reason logged, when the geometry
// has no walkable ground.
class NavMeshBuilder {
 public:
  static dtNavMesh* Build(const NavGeometry& geometry, const NavBuildSettings& settings, Log& log);
};

}  // namespace ravelmoor
