#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshShape.h"

namespace ravelmoor {

// Every mesh the game has made, kept for the engine's life so that renderers and the GPU
// buffers can refer to them by pointer or id. Unit shapes and composed meshes are made once.
class MeshLibrary {
 public:
  MeshLibrary();
  const Mesh& Shape(MeshShape shape);
  // The same list of parts gives the same mesh.
  const Mesh& Composed(const std::vector<MeshPart>& parts);
  // A mesh built in code; the library takes it and gives it its id.
  const Mesh& Add(Mesh mesh);

  const Mesh* ById(int id) const;
  int Count() const { return static_cast<int>(meshes_.size()); }

 private:
  std::vector<std::unique_ptr<Mesh>> meshes_;
  std::array<int, 6> shapeIds_;
  std::vector<std::pair<std::vector<MeshPart>, int>> composedIds_;
};

}  // namespace ravelmoor
