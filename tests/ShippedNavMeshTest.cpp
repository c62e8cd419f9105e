#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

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
// data folder loads it, and keeps no file of its own, which it does only after voxelising.
TEST(ShippedNavMeshTest, AFreshDataFolderBuildsNoShippedScenesMesh) {
  for (const char* scene : {"GameScene", "HighFellPass", "SaltmarshDocks"}) {
    const std::filesystem::path folder = FreshTestFolder("shippednavmesh");
    {
      Engine engine(EngineConfig{RAVELMOOR_CONTENT_DIR, folder, 1});
      engine.GetLog().SetStderrEnabled(false);
      RegisterGameTypes(engine);
      ASSERT_TRUE(engine.GetContent().LoadProject());
      ASSERT_TRUE(engine.GetWorld().LoadSceneNow(scene)) << scene;
      engine.RunFrame(0.02);
      EXPECT_TRUE(engine.GetNavigation().HasMesh()) << scene;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "navmesh")) << scene << ": built, not loaded from the game's";
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace ravelmoor::testing
