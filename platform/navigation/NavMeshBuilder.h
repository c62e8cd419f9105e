#pragma once

#include <vector>

class dtNavMesh;

namespace ravelmoor {

class Log;

// Triangles for the navigation mesh, with which of them agents may walk on.
struct NavGeometry {
  static constexpr unsigned char kWall = 0;
  static constexpr unsigned char kGround = 1;
  // Ground that code moves (a swing bridge's span): its polygons are kept apart from the ground
  // around it, so that they can be closed to routes on their own.
  static constexpr unsigned char kMovingGround = 2;

  std::vector<float> vertices;          // x, y, z per vertex
  std::vector<int> triangles;           // three vertex indices per triangle
  std::vector<unsigned char> walkable;  // one of the kinds above per triangle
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

  // The polygon areas of the mesh: Recast's own walkable area, and one below it for moving ground.
  static constexpr unsigned char kGroundArea = 63;
  static constexpr unsigned char kMovingGroundArea = 62;
  static unsigned char AreaOf(unsigned char walkable) {
    if (walkable == NavGeometry::kGround) return kGroundArea;
    return walkable == NavGeometry::kMovingGround ? kMovingGroundArea : 0;
  }
};

}  // namespace ravelmoor
