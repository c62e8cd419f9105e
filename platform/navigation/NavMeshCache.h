#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/navigation/NavMeshBuilder.h"

class dtNavMesh;

namespace ravelmoor {

class Log;

// Built navigation meshes kept in the data folder, one file per scene, so that a run's first
// frame loads its mesh instead of voxelising the city. A file is used only when it is whole
// (its size and checksum match) and was built from the same geometry and settings by the same
// format; anything else is built again and the file replaced.
class NavMeshCache {
 public:
  // Bump when the builder's output changes for the same geometry and settings.
  static constexpr std::uint32_t kFormatVersion = 1;

  NavMeshCache(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {}

  // What a mesh is built from: every triangle, its walkable flag and the settings.
  static std::uint64_t Key(const NavGeometry& geometry, const NavBuildSettings& settings);

  // The scene's mesh from its file when that holds this key, or null.
  dtNavMesh* Load(std::string_view scene, std::uint64_t key);
  // Writes the mesh's one tile for the scene under this key, replacing the file whole.
  void Store(std::string_view scene, std::uint64_t key, const dtNavMesh& mesh);

  std::filesystem::path FileFor(std::string_view scene) const;

 private:
  std::filesystem::path folder_;
  Log& log_;
};

}  // namespace ravelmoor
