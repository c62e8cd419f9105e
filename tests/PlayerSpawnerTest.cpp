/*
 * Checks which player objects the spawners create from the catalogue's selected entries, where
 * they stand and in what order things happen. The selection is edited before the scene is loaded,
 * because spawning takes place during the load: two tests inspect the copies before running a
 * frame. Follower objects are added to show what a reader of the player finds at its Start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/Transform.h"
#include "tests/support/OnFootFixture.h"

namespace ravelmoor::testing {
namespace {

class PlayerSpawnerTest : public OnFootFixture {
 protected:
  // Counts by the name in the text, so warnings from other sources do not matter.
  int SpawnerWarnings() const {
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(), [](const std::string& line) {
      return line.find("PlayerSpawner") != std::string::npos;
    }));
  }
  int CopiesNamed(const std::string& name) {
    int count = 0;
    GetWorld().ForEachObject([&](GameObject& object) { count += object.Name() == name; });
    return count;
  }
};

// Opens with a comma because it is spliced in after the objects of the fixture's own scene.
constexpr std::string_view kPlacedSpawnerAndFollower = R"(,
  { "name": "PlacedSpawner", "position": [3, 0.5, -2], "rotation": [0, 90, 0], "components": [ { "type": "PlayerSpawner" } ] },
  { "name": "Follower", "components": [ { "type": "PlayerFollower" } ] })";

TEST_F(PlayerSpawnerTest, CreatesTheSelectedEntryAtItsOwnPoseBeforeAnyStart) {
  SelectOnly(1);
  // The scene's first spawner holds the slot; a second one, placed elsewhere, still creates its copy.
  LoadFootScene(kPlacedSpawnerAndFollower);
  GameObject& placed = Find("PlacedSpawner");
  PlayerSpawner& second = *placed.GetComponent<PlayerSpawner>();
  ASSERT_TRUE(second.player);
  EXPECT_EQ(second.player->Name(), "ProbeVan");
  const Vector3 at = second.player->GetTransform().Position();
  EXPECT_NEAR(at.x, 3, 1e-5);
  EXPECT_NEAR(at.y, 0.5, 1e-5);
  EXPECT_NEAR(at.z, -2, 1e-5);
  EXPECT_LT(Quaternion::Angle(second.player->GetTransform().Rotation(), placed.GetTransform().Rotation()), 0.01f);

  ASSERT_TRUE(PlayerSpawner::instance.Holds(*Find("Spawner").GetComponent<PlayerSpawner>()));
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(Player()->Name(), "ProbeVan");
  RunFrames(1);
  EXPECT_EQ(Find("Follower").GetComponent<PlayerFollower>()->target.Get(), Player())
      << "a follower reads the player at its Start, which must come after every spawn";
  EXPECT_EQ(SpawnerWarnings(), 0);
}

TEST_F(PlayerSpawnerTest, SeveralSelectedAreAllCreatedAndTheLastBecomesThePlayer) {
  // The van comes after the car in the catalogue, so its copy is the one that stays as player.
  for (Players& entry : Catalogue().players) entry.selected = entry.carName != "On Foot";
  LoadFootScene();
  EXPECT_EQ(CopiesNamed("ProbeCar"), 1);
  EXPECT_EQ(CopiesNamed("ProbeVan"), 1);
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(Player()->Name(), "ProbeVan");
}

TEST_F(PlayerSpawnerTest, NoneSelectedLeavesThePlayerEmptyWithOneWarning) {
  // No entry has index -1, so this clears the whole selection.
  SelectOnly(-1);
  LoadFootScene(R"(, { "name": "Follower", "components": [ { "type": "PlayerFollower" } ] })");
  // Three frames, so that a warning repeated every frame would count 3, not 1.
  RunFrames(3);
  EXPECT_EQ(Player(), nullptr);
  EXPECT_FALSE(Find("Follower").GetComponent<PlayerFollower>()->target);
  EXPECT_EQ(SpawnerWarnings(), 1) << (warnings.empty() ? "" : warnings.back());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace ravelmoor::testing
