#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/navigation/Navigation.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

// The game is built with a mesh for each run scene from its current content: a run in a fresh
// data folder loads it rather than voxelising the scene, and keeps it for the next start.
TEST(ShippedNavMeshTest, AFreshDataFolderLoadsTheShippedScenesMesh) {
  if (!RAVELMOOR_SHIPS_NAVMESHES)
    GTEST_SKIP() << "a cross build ships no meshes: they are keyed by the build machine's geometry";
  for (const char* scene : {"GameScene", "HighFellPass", "SaltmarshDocks"}) {
    const std::filesystem::path folder = FreshTestFolder("shippednavmesh");
    {
      Engine engine(EngineConfig{RAVELMOOR_CONTENT_DIR, folder, 1});
      engine.GetLog().SetStderrEnabled(false);
      RegisterGameTypes(engine);
      ASSERT_TRUE(engine.GetContent().LoadProject());
      ASSERT_TRUE(engine.GetWorld().LoadSceneNow(scene)) << scene;
      engine.RunFrame(0.02);
      EXPECT_EQ(engine.GetNavigation().Source(), Navigation::MeshSource::Shipped)
          << scene << ": its mesh is missing from the game or built from other content";
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "navmesh" / (std::string(scene) + ".navmesh"))) << scene;
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace ravelmoor::testing
