#pragma once

#include <cstdint>
#include <vector>

#include "platform/maths/Vector3.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace ravelmoor {

class MeshRenderer;

// A vertex of merged scenery, already in world space; `material` indexes the palette.
struct MergedVertex {
  Vector3 position;
  Vector3 normal;
  float material = 0;
};

// The scenery of one cell of the ground (a city block with its share of the roads) that does
// or does not cast shadows: one contiguous run of indices, drawn in one call.
struct MergedChunk {
  Bounds bounds;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  int firstPiece = 0;  // its pieces are `Pieces()[firstPiece]` onwards
  int pieceCount = 0;
  bool castShadows = false;
};

// One renderer's triangles inside the merged indices, so that one building can be drawn alone.
struct MergedPiece {
  const MeshRenderer* renderer = nullptr;
  Bounds bounds;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// Static scenery that nothing can move (no body on it or above it) baked into world-space
// triangles: grouped by ground cell and shadow casting, in the scene's order inside a cell, each
// renderer keeping its own range. Materials stay live: a vertex names its material's palette
// slot and the colour is read at draw time. Built on the CPU, with no GL context.
class MergedScenery {
 public:
  static constexpr int kPaletteSize = 64;  // materials one palette holds
  // A city block of 40 with half of each road around it; larger pieces go to a cell of their own.
  static constexpr float kCellSize = 54;

  // Merges every mergeable renderer of `renderers`; those whose material would not fit the
  // palette are added to `leftOver`, to be drawn instanced.
  void Build(const std::vector<MeshRenderer*>& renderers, std::vector<MeshRenderer*>& leftOver);

  const std::vector<MergedVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  // Casting chunks first, then the others; within each, cell by cell row after row, so that
  // neighbouring visible cells make one run of indices.
  const std::vector<MergedChunk>& Chunks() const { return chunks_; }
  // In index order, so a chunk's pieces are neighbours.
  const std::vector<MergedPiece>& Pieces() const { return pieces_; }
  const std::vector<const Material*>& Palette() const { return palette_; }
  // The lowest point of the merged scenery, where shadows land at the latest.
  float Floor() const { return floor_; }
  // The range of `renderer`'s triangles, or null when it is not merged.
  const MergedPiece* PieceOf(const MeshRenderer& renderer) const;

 private:
  std::vector<MergedVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<MergedChunk> chunks_;
  std::vector<MergedPiece> pieces_;
  std::vector<const Material*> palette_;
  float floor_ = 0;
};

}  // namespace ravelmoor
