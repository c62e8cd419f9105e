/*
 * Bakes mergeable renderers into one vertex and index list, cut into chunks by ground cell and
 * shadow casting. Build first gathers entries, giving each a palette slot, a world matrix and a
 * cell, then sorts them so that equal cells are adjacent. A last pass appends the triangles in
 * that order, recording a piece per renderer and a chunk per run of equal keys. Pieces and palette
 * hold plain pointers, so the renderers and materials must outlive the result or be merged again.
 */
#include "platform/render/MergedScenery.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/render/MeshRenderer.h"

namespace ravelmoor {
namespace {

constexpr int kLargeCell = INT_MAX;  // pieces wider than a cell: the walls, verges, the far country

struct Entry {
  MeshRenderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  Matrix4 model;
  bool castShadows = false;
  int cellRow = 0, cellColumn = 0;
  int paletteSlot = 0;
};

Bounds MeshBounds(const Mesh& mesh) {
  Bounds bounds;
  for (const MeshVertex& vertex : mesh.vertices) bounds.Add(vertex.position);
  return bounds;
}

Vector3 Column(const Matrix4& m, int column) { return {m.At(0, column), m.At(1, column), m.At(2, column)}; }

// Places the mesh as the instanced shader would: the model matrix for points, its inverse
// transpose (cofactors over the determinant, which keeps a mirror's sign) for normals.
void AppendPlaced(const Mesh& mesh, const Matrix4& model, float slot, std::vector<MergedVertex>& vertices,
                  std::vector<std::uint32_t>& indices) {
  const Vector3 a0 = Column(model, 0), a1 = Column(model, 1), a2 = Column(model, 2), origin = Column(model, 3);
  // Cross products of the model's axes are its cofactor columns. Under a scale of (2, 1, 1) they
  // are (1, 0, 0), (0, 2, 0) and (0, 0, 2) with determinant 2, so a normal's x is halved while y
  // and z stay.
  const Vector3 c0 = Vector3::Cross(a1, a2), c1 = Vector3::Cross(a2, a0), c2 = Vector3::Cross(a0, a1);
  const float determinant = Vector3::Dot(a0, c0);
  // A flattened model has determinant 0 and no inverse; the bare cofactors still give a direction
  // where they are not zero.
  const float inverse = determinant != 0 ? 1 / determinant : 1;
  // Mesh indices count from the mesh's own first vertex, so they are shifted by the vertices
  // already merged.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (const MeshVertex& vertex : mesh.vertices) {
    const Vector3 p = vertex.position, n = vertex.normal;
    Vector3 normal = (c0 * n.x + c1 * n.y + c2 * n.z) * inverse;
    const float length = normal.Length();
    if (length > 0) normal = normal / length;
    vertices.push_back({a0 * p.x + a1 * p.y + a2 * p.z + origin, normal, slot});
  }
  for (std::uint32_t index : mesh.indices) indices.push_back(base + index);
}

}  // namespace

// All results are cleared first, but leftOver is only appended to, so emptying it is up to the
// caller.
void MergedScenery::Build(const std::vector<MeshRenderer*>& renderers, std::vector<MeshRenderer*>& leftOver) {
  vertices_.clear();
  indices_.clear();
  chunks_.clear();
  pieces_.clear();
  palette_.clear();
  floor_ = 0;

  std::vector<Entry> entries;
  std::vector<Bounds> meshBounds;
  float floor = std::numeric_limits<float>::max();
  for (MeshRenderer* renderer : renderers) {
    if (!renderer->Mergeable()) continue;
    const Material* material = &renderer->GetMaterial();
    // Materials are matched by address: two assets of equal colour take two slots, as either may
    // be recoloured later.
    auto slot = std::find(palette_.begin(), palette_.end(), material);
    if (slot == palette_.end()) {
      // A full palette turns away new materials only; renderers whose material already has a slot
      // still merge.
      if (palette_.size() == kPaletteSize) {
        leftOver.push_back(renderer);
        continue;
      }
      slot = palette_.insert(palette_.end(), material);
    }
    Entry entry;
    entry.renderer = renderer;
    entry.mesh = &renderer->GetMesh();
    entry.model = renderer->WorldMatrix();
    entry.castShadows = renderer->castShadows;
    entry.paletteSlot = static_cast<int>(slot - palette_.begin());
    // Local bounds are cached by mesh id, so the vertices of a mesh shared by many renderers are
    // scanned once.
    const auto meshId = static_cast<std::size_t>(entry.mesh->id);
    if (meshId >= meshBounds.size()) meshBounds.resize(meshId + 1);
    if (meshBounds[meshId].Empty()) meshBounds[meshId] = MeshBounds(*entry.mesh);
    const Bounds bounds = meshBounds[meshId].Transformed(entry.model);
    if (bounds.Empty()) continue;
    floor = std::min(floor, bounds.min.y);
    const Vector3 size = bounds.Size(), center = bounds.Center();
    if (size.x > kCellSize || size.z > kCellSize) {
      // Oversized pieces share this one key, which sorts behind the ordinary cells of the same
      // shadow group.
      entry.cellRow = entry.cellColumn = kLargeCell;
    } else {
      // Rounds down, not towards zero, so cells on both sides of the origin stay apart: a centre
      // at −10 falls in cell −1, one at 10 in cell 0.
      entry.cellRow = static_cast<int>(std::floor(center.z / kCellSize));
      entry.cellColumn = static_cast<int>(std::floor(center.x / kCellSize));
    }
    entries.push_back(entry);
  }
  if (entries.empty()) return;
  floor_ = floor;
  // The sort must be stable, since entries with equal keys rely on keeping their incoming order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.castShadows != b.castShadows) return a.castShadows;
    if (a.cellRow != b.cellRow) return a.cellRow < b.cellRow;
    // Within a cell the scene's order stays, so a building's body, roof and huts are neighbours.
    return a.cellColumn < b.cellColumn;
  });

  // Points into entries, which no longer changes, at the entry that opened the current chunk.
  const Entry* chunkStart = nullptr;
  for (const Entry& entry : entries) {
    if (!chunkStart || entry.castShadows != chunkStart->castShadows || entry.cellRow != chunkStart->cellRow ||
        entry.cellColumn != chunkStart->cellColumn) {
      chunkStart = &entry;
      MergedChunk& chunk = chunks_.emplace_back();
      chunk.firstIndex = static_cast<std::uint32_t>(indices_.size());
      chunk.firstPiece = static_cast<int>(pieces_.size());
      chunk.castShadows = entry.castShadows;
    }
    MergedChunk& chunk = chunks_.back();
    const Bounds bounds = meshBounds[static_cast<std::size_t>(entry.mesh->id)].Transformed(entry.model);
    MergedPiece piece{entry.renderer, bounds, static_cast<std::uint32_t>(indices_.size()), 0};
    AppendPlaced(*entry.mesh, entry.model, static_cast<float>(entry.paletteSlot), vertices_, indices_);
    // The count is known only after appending: it is how far the index list has grown since the
    // piece began.
    piece.indexCount = static_cast<std::uint32_t>(indices_.size()) - piece.firstIndex;
    pieces_.push_back(piece);
    chunk.indexCount += piece.indexCount;
    ++chunk.pieceCount;
    chunk.bounds.Add(bounds);
  }
}

// Walks all pieces, so the cost grows with the scenery; the pointer returned is good until the
// next Build.
const MergedPiece* MergedScenery::PieceOf(const MeshRenderer& renderer) const {
  for (const MergedPiece& piece : pieces_) {
    if (piece.renderer == &renderer) return &piece;
  }
  return nullptr;
}

}  // namespace ravelmoor
