/*
 * Builds a mesh the first time a shape or list of parts is asked for and returns the same one
 * afterwards. New meshes enter through Add, and none are removed, so an id remains a valid index
 * into meshes_.
 */
#include "platform/render/MeshLibrary.h"

#include <algorithm>

#include "platform/render/MeshBuilder.h"

namespace ravelmoor {
namespace {

bool SameParts(const std::vector<MeshPart>& a, const std::vector<MeshPart>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MeshPart& x, const MeshPart& y) {
    return x.shape == y.shape && x.offset == y.offset && x.rotation == y.rotation && x.size == y.size;
  });
}

}  // namespace

MeshLibrary::MeshLibrary() { shapeIds_.fill(-1); }

const Mesh& MeshLibrary::Shape(MeshShape shape) {
  // A reference to the slot, so the id assigned below is remembered; −1 means not built yet.
  int& id = shapeIds_[static_cast<std::size_t>(shape)];
  if (id < 0) {
    Mesh mesh;
    MeshBuilder(mesh).AddShape(shape);
    id = Add(std::move(mesh)).id;
  }
  return *meshes_[static_cast<std::size_t>(id)];
}

const Mesh& MeshLibrary::Composed(const std::vector<MeshPart>& parts) {
  // A linear search in which order counts: the same parts listed differently make another mesh.
  for (const auto& [known, id] : composedIds_) {
    if (SameParts(known, parts)) return *meshes_[static_cast<std::size_t>(id)];
  }
  Mesh mesh;
  MeshBuilder builder(mesh);
  for (const MeshPart& part : parts) builder.AddPart(part);
  const Mesh& added = Add(std::move(mesh));
  composedIds_.emplace_back(parts, added.id);
  return added;
}

const Mesh& MeshLibrary::Add(Mesh mesh) {
  // Read before the push, so the id equals the index the mesh is about to take.
  mesh.id = Count();
  meshes_.push_back(std::make_unique<Mesh>(std::move(mesh)));
  return *meshes_.back();
}

const Mesh* MeshLibrary::ById(int id) const {
  return id >= 0 && id < Count() ? meshes_[static_cast<std::size_t>(id)].get() : nullptr;
}

}  // namespace ravelmoor
