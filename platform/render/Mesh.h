#pragma once

#include <cstdint>
#include <vector>

#include "platform/maths/Vector3.h"

namespace ravelmoor {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;  // the face's own normal: every face is flat-shaded
};

// Triangles in model space, made in code by MeshBuilder and kept by the MeshLibrary for the
// engine's life. Triangles wind so that (b − a) × (c − a) points out of the face.
struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // A model's mesh only (see DrawList): per vertex, its part's index and whether that part throws
  // a shadow (1) or not (0).
  std::vector<float> vertexParts;
  int id = -1;  // the library's index; the renderer keys its GPU buffers by it
};

}  // namespace ravelmoor
