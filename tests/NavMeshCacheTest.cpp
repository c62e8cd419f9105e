/*
 * Checks that a navigation mesh built from a scene is kept in a file and reused while the scene
 * stays the same. Start loads the Yard scene and runs a frame, after which the mesh and its file
 * are examined. The tests change the file or the scene between two starts and compare the file's
 * bytes, with ExpectMeshAroundWallAt confirming that the mesh in use fits the scene.
 */
#include <gtest/gtest.h>

#include <chrono>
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
