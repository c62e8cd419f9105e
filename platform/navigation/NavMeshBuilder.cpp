/*
 * Turns scene triangles into a one-tile Detour mesh through Recast's voxel stages. Build refuses
 * geometry without ground, derives the voxel settings, checks the grid size, lets Voxelise fill
 * the Recast objects, then has Detour pack their polygons into one block of bytes. The order
 * matters: the grid must be sized before the heightfield is created, and each stage reads what the
 * one before it left. A failure at any point ends in null, and the caller owns a mesh that is
 * returned.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Log.h"

namespace ravelmoor {

// The header repeats Recast's value as a plain number so that its users need not include Recast;
// this stops the build if the two ever differ.
static_assert(NavMeshBuilder::kGroundArea == RC_WALKABLE_AREA);
namespace {

// Owns the working data of one build. The destructor frees it on every return path, so nothing
// that outlives Build may point into it.
struct RecastParts {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polygons = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polygons);
    rcFreePolyMeshDetail(detail);
  }
};

// Recast's heightfield holds a column pointer per cell and the passes after it a few bytes more:
// 2048 x 2048 cells is about 100 MB, a square kilometre at half-metre cells.
constexpr double kMaxGridCells = 2048.0 * 2048.0;

// Fills the grid's size from the geometry's bounds; an error, and no size, when the grid would be
// too large to allocate (or the bounds are not finite).
std::string SizeGrid(const NavGeometry& geometry, rcConfig& config) {
  const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
  rcCalcBounds(geometry.vertices.data(), vertexCount, config.bmin, config.bmax);
  const double spanX = static_cast<double>(config.bmax[0]) - config.bmin[0];
  const double spanZ = static_cast<double>(config.bmax[2]) - config.bmin[2];
  // The same rounding as rcCalcGridSize, but done in double first, because converting a huge or
  // non-finite count to int is undefined. A 600 x 600 span at 0.3 gives 2000 x 2000 = 4,000,000
  // cells, which is under the limit of 4,194,304.
  const double cellsX = std::floor(spanX / config.cs + 0.5), cellsZ = std::floor(spanZ / config.cs + 0.5);
  if (std::isfinite(cellsX) && std::isfinite(cellsZ) && cellsX * cellsZ <= kMaxGridCells) {
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return {};
  }
  char message[400];
  std::snprintf(message, sizeof message,
                "The navigation grid would be %.0f x %.0f cells, more than the %.0f one build may take: the "
                "colliders span %g x %g at a cell size of %g. Raise NavMeshSettings.cellSize or keep the "
                "scene's static colliders closer together",
                cellsX, cellsZ, kMaxGridCells, spanX, spanZ, config.cs);
  return message;
}

// Converts world units to whole voxels. Height and radius round up and climb rounds down, so
// rounding never lets an agent through a tighter gap or up a higher step than the settings allow.
// With the defaults, cs is 0.3 and ch 0.15: height 2 becomes 14 cells, climb 0.4 becomes 2, and
// radius 0.5 becomes 2.
rcConfig MakeConfig(const NavBuildSettings& settings) {
  rcConfig config{};
  // The floor keeps a zero or negative cell size out of the divisions below.
  config.cs = std::max(settings.cellSize, 0.05f);
  config.ch = config.cs * 0.5f;
  config.walkableSlopeAngle = 45;
  config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
  config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / config.ch));
  config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
  config.maxEdgeLen = static_cast<int>(12 / config.cs);
  config.maxSimplificationError = 1.3f;
  config.minRegionArea = 8;
  config.mergeRegionArea = 400;
  // Detour polygons hold at most six corners (DT_VERTS_PER_POLYGON), so a larger value would make
  // dtCreateNavMeshData fail.
  config.maxVertsPerPoly = 6;
  config.detailSampleDist = config.cs * 6;
  config.detailSampleMaxError = config.ch;
  return config;
}

bool Voxelise(rcContext& context, const NavGeometry& geometry, const rcConfig& config, RecastParts& parts) {
  const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
  const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
  // Walls get area 0, which Recast treats as not walkable, but they are still rasterized: they
  // have to be solid to block the ground beneath and beside them.
  std::vector<unsigned char> areas(geometry.walkable.size());
  std::transform(geometry.walkable.begin(), geometry.walkable.end(), areas.begin(),
                 [](unsigned char walkable) { return NavMeshBuilder::AreaOf(walkable); });
  if (!rcCreateHeightfield(&context, *parts.solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                           config.ch)) {
    return false;
  }
  if (!rcRasterizeTriangles(&context, geometry.vertices.data(), vertexCount, geometry.triangles.data(), areas.data(),
                            triangleCount, *parts.solid, config.walkableClimb)) {
    return false;
  }
  // This filter can make a low obstacle walkable again when it is within climbing height of the
  // ground, so it runs before the two that take walkability away; run last, it could undo their
  // work.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *parts.solid);
  // The chain stops at the first stage that fails. Erosion comes before regions so that the mesh
  // keeps the agent's radius from walls, and the distance field must exist before rcBuildRegions
  // uses it.
  return rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *parts.solid,
                                   *parts.compact) &&
         rcErodeWalkableArea(&context, config.walkableRadius, *parts.compact) &&
         rcBuildDistanceField(&context, *parts.compact) &&
         rcBuildRegions(&context, *parts.compact, 0, config.minRegionArea, config.mergeRegionArea) &&
         rcBuildContours(&context, *parts.compact, config.maxSimplificationError, config.maxEdgeLen, *parts.contours) &&
         rcBuildPolyMesh(&context, *parts.contours, config.maxVertsPerPoly, *parts.polygons) &&
         rcBuildPolyMeshDetail(&context, *parts.polygons, *parts.compact, config.detailSampleDist,
                               config.detailSampleMaxError, *parts.detail);
}

}  // namespace

dtNavMesh* NavMeshBuilder::Build(const NavGeometry& geometry, const NavBuildSettings& settings, Log& log) {
  // The value sought is kGround, so a scene with nothing but moving ground stops here, as does one
  // with no triangles.
  if (std::find(geometry.walkable.begin(), geometry.walkable.end(), 1) == geometry.walkable.end()) {
    log.Warning("The scene has no walkable ground for path agents: add NavMeshWalkable to the road objects");
    return nullptr;
  }
  rcConfig config = MakeConfig(settings);
  if (const std::string tooLarge = SizeGrid(geometry, config); !tooLarge.empty()) {
    log.Error(tooLarge);
    return nullptr;
  }
  rcContext context(false);
  RecastParts parts;
  if (!Voxelise(context, geometry, config, parts) || parts.polygons->npolys == 0) {
    log.Warning("The navigation mesh came out empty: check NavMeshSettings against the walkable ground");
    return nullptr;
  }
  rcPolyMesh& polygons = *parts.polygons;
  // Detour's standard query filter passes over a polygon whose flags are all zero, so each usable
  // one needs at least one bit set.
  for (int i = 0; i < polygons.npolys; ++i) polygons.flags[i] = polygons.areas[i] != RC_NULL_AREA ? 1 : 0;

  dtNavMeshCreateParams params{};
  params.verts = polygons.verts;
  params.vertCount = polygons.nverts;
  params.polys = polygons.polys;
  params.polyAreas = polygons.areas;
  params.polyFlags = polygons.flags;
  params.polyCount = polygons.npolys;
  params.nvp = polygons.nvp;
  params.detailMeshes = parts.detail->meshes;
  params.detailVerts = parts.detail->verts;
  params.detailVertsCount = parts.detail->nverts;
  params.detailTris = parts.detail->tris;
  params.detailTriCount = parts.detail->ntris;
  // These three are in world units, unlike the voxel counts in config.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, polygons.bmin);
  rcVcopy(params.bmax, polygons.bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    log.Warning("The navigation mesh has too many polygons for one tile: raise NavMeshSettings.cellSize");
    return nullptr;
  }
  dtNavMesh* navMesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh frees the tile's bytes itself, but only once init has
  // succeeded; after a failure they still belong to this function.
  if (dtStatusFailed(navMesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(navMesh);
    return nullptr;
  }
  return navMesh;
}

}  // namespace ravelmoor
