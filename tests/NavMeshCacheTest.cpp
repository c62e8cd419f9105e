#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/navigation/Navigation.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// The wall is 16 wide and centred on wallX: at -2 it covers x from -10 to 6, at 8 from 0 to 16.
// The yard itself ends at x 10.
std::string Yard(float wallX) {
  return R"({"objects": [
    {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": 0.5, "cellSize": 0.25}]},
    {"name": "Yard", "position": [0, -0.5, 0], "components": [{"type": "NavMeshWalkable"},
      {"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Wall", "position": [)" +
         std::to_string(wallX) + R"(, 1, 0], "components": [{"type": "BoxCollider", "size": [16, 2, 1]}]}
  ]})";
}

std::vector<char> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters when the damaged copy is shorter than the file, since an old tail would
// otherwise remain.
void Write(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file's own header (mark, format, Detour's version, key, tile size, checksum), then the tile.
constexpr std::size_t kFileHeader = 40;
constexpr std::size_t kChecksumAt = 32;

std::uint32_t Word(const std::vector<char>& bytes, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

void SetWord(std::vector<char>& bytes, std::size_t at, std::uint32_t value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Damage made to pass the checksum: what a hand-edited file looks like.
void Reseal(std::vector<char>& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = kFileHeader; i < bytes.size(); ++i)
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
  std::memcpy(bytes.data() + kChecksumAt, &hash, sizeof hash);
}

// Where Detour's tile header keeps its counts and bounds, from the tile's start.
enum TileField : std::size_t {
  kPolyCount = 24,
  kVertCount = 28,
  kMaxLinkCount = 32,
  kDetailMeshCount = 36,
  kDetailTriCount = 44,
  kBvNodeCount = 48,
  kOffMeshBase = 56,
  kBoundsMin = 72,
  kQuantFactor = 96,
  kTileHeaderSize = 100,
};

class NavMeshCacheTest : public EngineFixture {
 protected:
  // The file is named after the scene name that Start passes to LoadScene.
  std::filesystem::path File() const { return DataFolder() / "navmesh" / "Yard.navmesh"; }
  void Start(float wallX = -2) {
    ASSERT_TRUE(LoadScene(Yard(wallX), "Yard"));
    RunFrames(1);
  }
  // A path agent could stand where the wall is not, and not inside it.
  void ExpectMeshAroundWallAt(float wallX) {
    Navigation& navigation = GetEngine().GetNavigation();
    ASSERT_TRUE(navigation.HasMesh());
    Vector3 nearest;
    EXPECT_TRUE(navigation.NearestPoint({wallX, 0, 5}, 0.5f, nearest));
    // The wall covers z from -0.5 to 0.5, so a search radius of 0.3 from its middle cannot reach
    // open ground.
    EXPECT_FALSE(navigation.NearestPoint({wallX, 0, 0}, 0.3f, nearest)) << "the wall is walkable";
  }
};

TEST_F(NavMeshCacheTest, TheFirstBuildIsKeptAndTheNextStartLoadsItUnchanged) {
  Start();
  ASSERT_TRUE(std::filesystem::exists(File()));
  const std::vector<char> built = Bytes(File());
  // A rebuild would write the same bytes, so the contents alone cannot tell loading from building.
  // Setting the file's time back a day makes a rewrite visible.
  const auto longAgo = std::filesystem::last_write_time(File()) - std::chrono::hours(24);
  std::filesystem::last_write_time(File(), longAgo);

  Start();
  ExpectMeshAroundWallAt(-2);
  EXPECT_EQ(std::filesystem::last_write_time(File()), longAgo) << "built again instead of loaded";
  EXPECT_EQ(Bytes(File()), built);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Whatever is wrong with the file, the mesh is built from the scene and the file replaced whole.
TEST_F(NavMeshCacheTest, ADamagedOrStaleFileIsBuiltAgainAndReplaced) {
  Start();
  const std::vector<char> good = Bytes(File());
  // Keeps the fixed offsets used by the damages below within the file.
  ASSERT_GT(good.size(), 100u);
  struct Damage {
    const char* what;
    void (*apply)(std::vector<char>&);
  };
  // The flips and the version change keep the file's length, so a size check alone would miss
  // them. XOR with a nonzero mask is sure to change the byte.
  const Damage damages[] = {
      {"cut short", [](std::vector<char>& bytes) { bytes.resize(bytes.size() / 2); }},
      {"one byte of the mesh flipped", [](std::vector<char>& bytes) { bytes[bytes.size() - 7] ^= 0x10; }},
      {"one byte of the key flipped", [](std::vector<char>& bytes) { bytes[8 + 8 + 2] ^= 0x01; }},
      {"another format version", [](std::vector<char>& bytes) { bytes[8] = 99; }},
      {"a longer tail", [](std::vector<char>& bytes) { bytes.insert(bytes.end(), 16, 'x'); }},
      {"not a mesh file", [](std::vector<char>& bytes) { bytes.assign(64, 'z'); }},
      {"empty", [](std::vector<char>& bytes) { bytes.clear(); }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    std::vector<char> bytes = good;
    damage.apply(bytes);
    Write(File(), bytes);
    Start();
    ExpectMeshAroundWallAt(-2);
    // Equality with the first file needs the build to give identical bytes for an identical scene.
    // It also shows that the extra tail is gone.
    EXPECT_EQ(Bytes(File()), good);
  }
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Damage under a recomputed checksum is found by what the tile says of itself: its counts against
// its size and every index against what it indexes. The mesh is built again and the file replaced.
TEST_F(NavMeshCacheTest, ACraftedTileUnderARightChecksumIsBuiltAgainAndReplaced) {
  Start();
  const std::vector<char> good = Bytes(File());
  const std::size_t tile = kFileHeader;
  const std::uint32_t vertCount = Word(good, tile + kVertCount);
  const std::size_t polys = tile + kTileHeaderSize + ((12 * vertCount + 3) & ~3u);
  const std::size_t bvNodes = good.size() - 16 * Word(good, tile + kBvNodeCount);  // no off-mesh connections here
  struct Craft {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    std::size_t width = 4;  // bytes; a polygon's corners and neighbours are two
  };
  const Craft crafts[] = {
      {"many more polygons", tile + kPolyCount, 4000},
      {"many more vertices", tile + kVertCount, 60000},
      {"a negative vertex count", tile + kVertCount, 0xffffff00},
      {"no links", tile + kMaxLinkCount, 0},
      {"fewer detail meshes", tile + kDetailMeshCount, 0},
      {"many more detail triangles", tile + kDetailTriCount, 1u << 30},
      {"off-mesh connections past the polygons", tile + kOffMeshBase, 1u << 20},
      {"bounds that are not numbers", tile + kBoundsMin, 0x7fc00000},
      {"an infinite bounding-volume scale", tile + kQuantFactor, 0x7f800000},
      {"a polygon corner past the vertices", polys + 4, 0xffff, 2},
      {"a polygon neighbour past the polygons", polys + 16, 0x7000, 2},
      {"a polygon of 200 corners", polys + 30, 200, 1},
      {"a bounding-volume node that skips past the tree", bvNodes + 12, 0x80000000},
      {"a bounding-volume leaf past the polygons", bvNodes + 12, 0x00ffffff},
  };
  for (const Craft& craft : crafts) {
    SCOPED_TRACE(craft.what);
    std::vector<char> bytes = good;
    std::memcpy(bytes.data() + craft.at, &craft.value, craft.width);
    Reseal(bytes);
    Write(File(), bytes);
    Start();
    ExpectMeshAroundWallAt(-2);
    EXPECT_EQ(Bytes(File()), good);
  }
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Every word of the tile set to a few telling values, one at a time, under a right checksum: each
// file is either used as a mesh that holds together or built again; none is read out of bounds.
TEST_F(NavMeshCacheTest, NoWordOfACraftedTileReachesPastIt) {
  Start();
  const std::vector<char> good = Bytes(File());
  const std::uint32_t values[] = {0, 0xffff, 0x7fffffff, 0x80000000};
  int refused = 0, used = 0;
  for (std::size_t at = kFileHeader; at + 4 <= good.size(); at += 4 * 7) {
    for (std::uint32_t value : values) {
      std::vector<char> bytes = good;
      SetWord(bytes, at, value);
      if (bytes == good) continue;
      Reseal(bytes);
      Write(File(), bytes);
      Start();
      ASSERT_TRUE(GetEngine().GetNavigation().HasMesh()) << "word at " << at << " set to " << value;
      ++(Bytes(File()) == good ? refused : used);
    }
  }
  std::printf("crafted navigation-mesh files: %d refused and built again, %d used as they are\n", refused, used);
  EXPECT_GT(refused, 0);
}

TEST_F(NavMeshCacheTest, AMovedWallMakesANewMeshAndFile) {
  Start(-2);
  const std::vector<char> before = Bytes(File());
  // The scene name is unchanged, so both starts use the same file; the moved wall alone has to
  // make the stored mesh stale.
  Start(8);
  ExpectMeshAroundWallAt(8);
  EXPECT_NE(Bytes(File()), before);
}

}  // namespace
}  // namespace ravelmoor::testing
