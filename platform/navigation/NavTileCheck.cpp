/*
 * Decides whether a block of bytes can be handed to Detour as a tile, by following the counts and
 * indices stored in it. Problem copies out the header, and HeaderProblem proves that its counts
 * add up to exactly the block's size. Only then may PolygonProblem and RestProblem run, because
 * they read the arrays at offsets computed from those counts without further tests of the block's
 * length. The first fault found is returned as text, and an empty string means that none was
 * found.
 */
#include "platform/navigation/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ravelmoor {
namespace {

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
constexpr std::uint64_t Align4(std::uint64_t size) { return (size + 3) & ~std::uint64_t{3}; }

// Poly and vertex indices are 16 bits in a tile.
constexpr int kMaxIndexed = 1 << 16;

// The arrays of a tile, in Detour's order, each at a multiple of four bytes.
struct Layout {
  // Byte offsets from the start of the tile; end is the total size the counts call for.
  std::uint64_t verts = 0, polys = 0, links = 0, detailMeshes = 0, detailVerts = 0, detailTris = 0, bvTree = 0,
                offMeshCons = 0, end = 0;
};

// Counts must already be known not to be negative, as a negative int would turn into a huge
// unsigned value. The products are taken in 64 bits, where no int count times these struct sizes
// can wrap.
Layout LayoutOf(const dtMeshHeader& header) {
  const auto count = [](int value) { return static_cast<std::uint64_t>(value); };
  Layout layout;
  layout.verts = Align4(sizeof(dtMeshHeader));
  layout.polys = layout.verts + Align4(sizeof(float) * 3 * count(header.vertCount));
  layout.links = layout.polys + Align4(sizeof(dtPoly) * count(header.polyCount));
  layout.detailMeshes = layout.links + Align4(sizeof(dtLink) * count(header.maxLinkCount));
  layout.detailVerts = layout.detailMeshes + Align4(sizeof(dtPolyDetail) * count(header.detailMeshCount));
  layout.detailTris = layout.detailVerts + Align4(sizeof(float) * 3 * count(header.detailVertCount));
  layout.bvTree = layout.detailTris + Align4(4 * count(header.detailTriCount));
  layout.offMeshCons = layout.bvTree + Align4(sizeof(dtBVNode) * count(header.bvNodeCount));
  layout.end = layout.offMeshCons + Align4(sizeof(dtOffMeshConnection) * count(header.offMeshConCount));
  return layout;
}

// The tile's bytes need not be aligned for its structs: each is copied out.
template <class T>
T At(std::span<const unsigned char> tile, std::uint64_t offset, std::uint64_t index) {
  T value;
  std::memcpy(&value, tile.data() + offset + index * sizeof(T), sizeof(T));
  return value;
}

// Catches both infinities and NaN.
bool Finite(const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

std::string HeaderProblem(const dtMeshHeader& header, std::size_t size) {
  if (header.magic != DT_NAVMESH_MAGIC) return "the tile does not start with Detour's mark";
  if (header.version != DT_NAVMESH_VERSION)
    return "the tile is of Detour data version " + std::to_string(header.version);
  const int counts[] = {header.polyCount,       header.vertCount,       header.maxLinkCount,
                        header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                        header.bvNodeCount,     header.offMeshConCount, header.offMeshBase};
  // Has to come before LayoutOf, which converts these counts to unsigned.
  for (int count : counts) {
    if (count < 0) return "the tile has a negative count";
  }
  if (header.polyCount < 1 || header.polyCount > kMaxIndexed || header.vertCount > kMaxIndexed)
    return "the tile has " + std::to_string(header.polyCount) + " polygons and " + std::to_string(header.vertCount) +
           " vertices, more than its indices reach or none";
  // Detour threads its free list through the links, the last one first.
  if (header.maxLinkCount < 1) return "the tile has no links";
  // Polygons below offMeshBase are ground and the rest are off-mesh connections, one each: with 10
  // polygons and a base of 8 there must be exactly 2 connections.
  if (header.offMeshBase > header.polyCount || header.offMeshConCount != header.polyCount - header.offMeshBase)
    return "the tile's off-mesh connections do not follow its polygons";
  // PolygonProblem reads a detail mesh for each ground polygon by the polygon's own index.
  if (header.detailMeshCount < header.offMeshBase) return "the tile has fewer detail meshes than ground polygons";
  const std::uint64_t expected = LayoutOf(header).end;
  // An exact match is what makes the later reads stay inside the block: any index below its count
  // then lies within the tile.
  if (expected != size)
    return "the tile's counts need " + std::to_string(expected) + " bytes, it has " + std::to_string(size);
  const float bounds[] = {header.walkableHeight, header.walkableRadius, header.walkableClimb, header.bmin[0],
                          header.bmin[1],        header.bmin[2],        header.bmax[0],       header.bmax[1],
                          header.bmax[2],        header.bvQuantFactor};
  if (!Finite(bounds, static_cast<int>(std::size(bounds)))) return "the tile's bounds are not numbers";
  // A flat mesh is allowed, so only the height may have no extent.
  if (!(header.bmax[0] > header.bmin[0] && header.bmax[1] >= header.bmin[1] && header.bmax[2] > header.bmin[2]))
    return "the tile's bounds are empty or inverted";
  // A query's box is quantised to 16 bits over the bounds.
  for (int axis = 0; axis < 3; ++axis) {
    // The builder's tiles use 1 / cell size as the factor, so 600 units at 0.3 span about 2000
    // steps of the 65,535 available. The negated test also refuses a span that overflowed to
    // infinity.
    const float span = (header.bmax[axis] - header.bmin[axis]) * header.bvQuantFactor;
    if (!(header.bvQuantFactor > 0 && span <= 65535.0f)) return "the tile's bounding-volume scale is out of range";
  }
  return {};
}

std::string PolygonProblem(std::span<const unsigned char> tile, const dtMeshHeader& header, const Layout& layout) {
  for (int i = 0; i < header.polyCount; ++i) {
    const auto poly = At<dtPoly>(tile, layout.polys, static_cast<std::uint64_t>(i));
    const bool offMesh = i >= header.offMeshBase;
    const unsigned char type = poly.getType();
    const std::string which = "polygon " + std::to_string(i);
    if (type != (offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND)) return which + " is of the wrong kind";
    // Checked before the loop over corners, because verts and neis have only DT_VERTS_PER_POLYGON
    // slots.
    if (offMesh ? poly.vertCount != 2 : poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
      return which + " has " + std::to_string(poly.vertCount) + " corners";
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= header.vertCount) return which + " names a vertex past the tile's";
      const unsigned short neighbour = poly.neis[j];
      // Neighbours are stored as index plus one, with 0 for none. In a tile of 10 polygons, 10
      // names the last one and 11 is refused. With DT_EXT_LINK set the value describes a tile
      // border instead of an index.
      if ((neighbour & DT_EXT_LINK) == 0 && neighbour > header.polyCount)
        return which + " names a neighbour past the tile's polygons";
    }
    // Off-mesh connections have no detail mesh, so reading one by their index could pass the end
    // of that array.
    if (offMesh) continue;
    const auto detail = At<dtPolyDetail>(tile, layout.detailMeshes, static_cast<std::uint64_t>(i));
    // Widened to 64 bits first, since a 32-bit base near its maximum plus a count would wrap to a
    // small number and pass.
    if (std::uint64_t{detail.vertBase} + detail.vertCount > static_cast<std::uint64_t>(header.detailVertCount) ||
        std::uint64_t{detail.triBase} + detail.triCount > static_cast<std::uint64_t>(header.detailTriCount))
      return which + "'s detail mesh reaches past the tile's";
    for (int t = 0; t < detail.triCount; ++t) {
      const std::uint64_t at = layout.detailTris + (std::uint64_t{detail.triBase} + static_cast<std::uint64_t>(t)) * 4;
      for (int k = 0; k < 3; ++k) {
        // Indices count the polygon's own corners first, then its extra detail vertices: 4 corners
        // and 2 extras allow 0 to 5. The fourth byte of each triangle holds edge flags, so only
        // three are tested.
        if (tile[at + static_cast<std::uint64_t>(k)] >= poly.vertCount + detail.vertCount)
          return which + "'s detail triangle names a vertex past its own";
      }
    }
  }
  return {};
}

// Covers the arrays that PolygonProblem leaves: coordinates, the bounding-volume tree and the
// off-mesh connections.
std::string RestProblem(std::span<const unsigned char> tile, const dtMeshHeader& header, const Layout& layout) {
  for (std::uint64_t i = 0; i < 3 * static_cast<std::uint64_t>(header.vertCount); ++i) {
    if (!std::isfinite(At<float>(tile, layout.verts, i))) return "a vertex of the tile is not a number";
  }
  for (std::uint64_t i = 0; i < 3 * static_cast<std::uint64_t>(header.detailVertCount); ++i) {
    if (!std::isfinite(At<float>(tile, layout.detailVerts, i))) return "a detail vertex of the tile is not a number";
  }
  for (int i = 0; i < header.bvNodeCount; ++i) {
    // With 7 nodes, node 2 may skip at most 5, which lands just past the last one and ends the
    // walk; a skip of 6 is refused. INT_MIN is ruled out first because negating it overflows. A
    // skip is at least 1, as zero already means polygon 0, so a walk moves forward.
    const auto node = At<dtBVNode>(tile, layout.bvTree, static_cast<std::uint64_t>(i));
    // A leaf names its polygon; an inner node how far to skip past its children.
    const bool fits = node.i >= 0 ? node.i < header.polyCount : node.i != INT_MIN && -node.i <= header.bvNodeCount - i;
    if (!fits) return "bounding-volume node " + std::to_string(i) + " reaches past the tile";
  }
  for (int i = 0; i < header.offMeshConCount; ++i) {
    const auto connection = At<dtOffMeshConnection>(tile, layout.offMeshCons, static_cast<std::uint64_t>(i));
    // Connection i must belong to polygon offMeshBase + i, the pairing that the header's counts
    // promise. The six floats are its two end points.
    if (connection.poly != header.offMeshBase + i || !Finite(connection.pos, 6) || !std::isfinite(connection.rad) ||
        connection.rad < 0)
      return "off-mesh connection " + std::to_string(i) + " is not one of the tile's";
  }
  return {};
}

}  // namespace

// The length test comes first because the header is copied out of the block before anything in it
// is known.
std::string NavTileCheck::Problem(std::span<const unsigned char> tile) {
  if (tile.size() < sizeof(dtMeshHeader)) return "the tile is shorter than its header";
  const auto header = At<dtMeshHeader>(tile, 0, 0);
  if (std::string problem = HeaderProblem(header, tile.size()); !problem.empty()) return problem;
  const Layout layout = LayoutOf(header);
  if (std::string problem = PolygonProblem(tile, header, layout); !problem.empty()) return problem;
  return RestProblem(tile, header, layout);
}

}  // namespace ravelmoor
