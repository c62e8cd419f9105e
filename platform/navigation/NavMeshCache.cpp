/*
 * Keeps one navigation mesh file per scene and reads it back only when it matches. Store writes
 * the magic, the header and the raw Detour tile; Load takes them in the same order and tests them
 * from cheap to costly: sizes, versions, key, checksum, the tile's structure, and last Detour's
 * own init. The caller computes the key once from the build input and passes it to both. An empty
 * folder turns both into no-ops, and a refused file ends in null, which tells the caller to build.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <array>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/Log.h"
#include "platform/host/DataFile.h"
#include "platform/navigation/NavTileCheck.h"

namespace ravelmoor {
namespace {

constexpr std::array<char, 8> kMagic = {'R', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::size_t kLargestFile = 64u << 20;  // bytes; a city's mesh is well under a megabyte

// After the magic: format, Detour's own data version, key, tile size and the tile's checksum,
// little-endian.
struct Header {
  std::uint32_t format = 0;
  std::uint32_t detourVersion = 0;
  std::uint64_t key = 0;
  std::uint64_t size = 0;
  std::uint64_t checksum = 0;
};
// 8 + 4 + 4 + 8 + 8 + 8 = 40, so the tile starts at byte 40. A field added to the header has to be
// added here, in Load and in Store.
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + 4 + 8 + 8 + 8;

// The 64-bit FNV-1a hash, used for both the key and the checksum. It depends on byte order and is
// no protection against deliberate changes.
class Fnv1a {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
  }
  template <class T>
  void AddValue(T value) {
    // Hashes the value as it lies in memory, so T must have no padding bytes: their content is
    // unspecified and could change the hash of equal values.
    Add(&value, sizeof value);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
  Fnv1a hash;
  hash.Add(data, size);
  return hash.Value();
}

// Lowest byte first, whatever the machine's own order: the value 1 in 4 bytes becomes 1, 0, 0, 0.
void Put(std::vector<unsigned char>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::uint64_t Get(const unsigned char* in, int bytes) {
  std::uint64_t value = 0;
  // Widened before the shift, since a byte promotes only to int and the upper bytes of a 64-bit
  // field move by 32 or more.
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return value;
}

// Scene names become file names: anything but letters, digits, '-' and '_' is replaced.
std::string FileStem(std::string_view scene) {
  std::string stem = scene.empty() ? "scene" : std::string(scene);
  for (char& c : stem) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    // Different names can share a stem: "Old Town" and "Old_Town" both give "Old_Town". Such
    // scenes overwrite each other's file, and the key tells whose mesh it holds.
    if (!plain) c = '_';
  }
  return stem;
}

}  // namespace

std::uint64_t NavMeshCache::Key(const NavGeometry& geometry, const NavBuildSettings& settings) {
  Fnv1a hash;
  hash.AddValue(kFormatVersion);
  hash.AddValue(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
  hash.AddValue(settings.agentRadius);
  hash.AddValue(settings.agentHeight);
  hash.AddValue(settings.agentClimb);
  hash.AddValue(settings.cellSize);
  // Each count goes in ahead of its array, so that values cannot shift from one array to the next
  // and leave the same byte stream. Floats are hashed bit for bit: the smallest change gives
  // another key.
  hash.AddValue(geometry.vertices.size());
  hash.Add(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
  hash.AddValue(geometry.triangles.size());
  hash.Add(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
  hash.Add(geometry.walkable.data(), geometry.walkable.size());
  return hash.Value();
}

std::filesystem::path NavMeshCache::FileFor(std::string_view scene) const {
  return folder_ / "navmesh" / (FileStem(scene) + ".navmesh");
}

dtNavMesh* NavMeshCache::Load(std::string_view scene, std::uint64_t key) {
  if (folder_.empty()) return nullptr;
  const std::filesystem::path path = FileFor(scene);
  DataFile::ReadResult file = DataFile::Read(path, kLargestFile);
  // The ordinary case on a first run, so it is not logged, unlike the refusals below.
  if (file.missing) return nullptr;  // not built yet
  const auto refuse = [&](const std::string& why) -> dtNavMesh* {
    log_.Info(path.string() + ": " + why + "; the navigation mesh is built again");
    return nullptr;
  };
  if (!file.ok) return refuse(file.error);
  const std::vector<std::uint8_t>& bytes = file.bytes;
  const std::uintmax_t fileSize = bytes.size();
  if (fileSize < kHeaderSize) return refuse("not a navigation mesh file of a usable size");
  if (std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) return refuse("not a navigation mesh file");
  // Offsets 0, 4, 8, 16 and 24 follow the order of the Put calls in Store. The size test above
  // guarantees that all these bytes exist.
  const unsigned char* field = bytes.data() + kMagic.size();
  Header header;
  header.format = static_cast<std::uint32_t>(Get(field, 4));
  header.detourVersion = static_cast<std::uint32_t>(Get(field + 4, 4));
  header.key = Get(field + 8, 8);
  header.size = Get(field + 16, 8);
  header.checksum = Get(field + 24, 8);
  if (header.format != kFormatVersion || header.detourVersion != DT_NAVMESH_VERSION)
    return refuse("written by another version");
  if (header.key != key) return refuse("built from other geometry or settings");
  // The subtraction cannot wrap, because files shorter than the header were refused above.
  if (header.size != fileSize - kHeaderSize) return refuse("cut short or overlong");
  const unsigned char* tile = bytes.data() + kHeaderSize;
  if (Checksum(tile, static_cast<std::size_t>(header.size)) != header.checksum) return refuse("damaged (checksum)");
  // The checksum catches accidents only: a tile that does not hold together never reaches Detour.
  if (const std::string problem = NavTileCheck::Problem({tile, static_cast<std::size_t>(header.size)});
      !problem.empty())
    return refuse(problem.c_str());

  const int size = static_cast<int>(header.size);
  // Detour works inside the buffer it is given and later releases it with dtFree, so the tile
  // needs its own dtAlloc copy that outlives the file's bytes.
  auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  if (!data) return nullptr;
  std::memcpy(data, tile, header.size);
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    // A failed init leaves the bytes with the caller. The mesh may be null here, which
    // dtFreeNavMesh accepts.
    dtFree(data);
    dtFreeNavMesh(mesh);
    return refuse("refused by Detour");
  }
  return mesh;
}

void NavMeshCache::Store(std::string_view scene, std::uint64_t key, const dtNavMesh& mesh) {
  if (folder_.empty()) return;
  // NavMeshBuilder makes single-tile meshes, so slot 0 holds everything. Detour keeps polygon
  // flags and areas in this same buffer, so changes made to them before this call are stored too.
  const dtMeshTile* tile = mesh.getTile(0);
  if (!tile || !tile->data || tile->dataSize <= 0) return;
  std::vector<unsigned char> bytes(kMagic.begin(), kMagic.end());
  bytes.reserve(kHeaderSize + static_cast<std::size_t>(tile->dataSize));
  const auto size = static_cast<std::size_t>(tile->dataSize);
  Put(bytes, kFormatVersion, 4);
  Put(bytes, DT_NAVMESH_VERSION, 4);
  Put(bytes, key, 8);
  Put(bytes, size, 8);
  Put(bytes, Checksum(tile->data, size), 8);
  bytes.insert(bytes.end(), tile->data, tile->data + size);

  // Written beside the file and renamed over it, so a reader never sees half a file.
  const std::filesystem::path path = FileFor(scene);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // Failing to write is not fatal: the mesh in memory stays usable, and only the next start pays
  // for another build.
  if (const std::string failure = DataFile::Replace(path, bytes, ".writing", "navigation mesh"); !failure.empty()) {
    log_.WarningOnce("navmesh cache", "Could not keep the navigation mesh in " + path.string() +
                                          "; it is built again at every start (" + failure + ")");
  }
}

}  // namespace ravelmoor
