#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "garage/EnviornmentData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "police/PoliceSpawner.h"
#include "police/PoolManager.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

// A new player who has not found the steering yet: the first vehicle, no input at all.
constexpr double kHandsOff = 8;
constexpr double kLastStretch = 2;    // seconds at the end over which it must still be going
constexpr float kStillGoing = 10;     // world units covered in that stretch at the least
constexpr float kBelowTheGround = 2;  // world units under the ground it started on: fallen off

// The bot's longest run over 900 s journeys and long runs of every place, seeds 1 to 10, was 396 s.
constexpr float kLongestRun = 400;

std::vector<std::string> Places() {
  const std::filesystem::path folder = FreshTestFolder("places");
  ShippedEngine game(folder);
  std::vector<std::string> scenes;
  if (game.Start("MainMenu") && GameManager::instance && GameManager::instance->envData) {
    for (const Environments& place : GameManager::instance->envData->enviornments) {
      scenes.push_back(place.sceneToLoad);
    }
  }
  std::filesystem::remove_all(folder);
  return scenes;
}

TEST(PlaceSpawnTest, EveryPlaceLeftAloneDrivesOnFromItsSpawnStillOnTheGround) {
  const std::vector<std::string> places = Places();
  ASSERT_FALSE(places.empty()) << "no places in the environment catalogue";
  for (const std::string& place : places) {
    const std::filesystem::path folder = FreshTestFolder("spawn");
    {
      ShippedEngine game(folder);
      ASSERT_TRUE(game.Start(place)) << place;
      game.RunFrame();
      const GameObject* player = PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr;
      ASSERT_NE(player, nullptr) << place;
      const float startHeight = player->GetTransform().Position().y;
      game.RunSeconds(kHandsOff - kLastStretch);
      const Vector3 before = player->GetTransform().Position();
      game.RunSeconds(kLastStretch);
      const Vector3 after = player->GetTransform().Position();
      EXPECT_FALSE(GameManager::instance->dead) << place << ": the run ended within " << kHandsOff << " s";
      EXPECT_TRUE(player->IsActiveInHierarchy()) << place << ": the vehicle was destroyed";
      EXPECT_GT(Vector3::Distance(before, after), kStillGoing)
          << place << ": pinned at (" << after.x << ", " << after.z << ") after " << kHandsOff << " s";
      EXPECT_GT(after.y, startHeight - kBelowTheGround)
          << place << ": off the world at (" << after.x << ", " << after.y << ", " << after.z << ")";
      RaycastHit ground;
      const LayerMask drivable{1u << game.GetEngine().GetContent().LayerIndex("Drivable")};
      EXPECT_TRUE(game.GetEngine().GetPhysics().Raycast(after + Vector3{0, 2, 0}, Vector3::Down(), 6, drivable, ground))
          << place << ": no ground under the vehicle at (" << after.x << ", " << after.z << ")";
    }
    std::filesystem::remove_all(folder);
  }
}

// A bonus lets one more police vehicle chase, and from half the heat on every one comes from the van
// pool: a pool smaller than the quota leaves the pursuit waiting for a wreck.
TEST(PlaceSpawnTest, EveryPlacesPoolsHoldThePoliceOfTheLongestRunTheBotSurvives) {
  const std::vector<std::string> places = Places();
  ASSERT_FALSE(places.empty()) << "no places in the environment catalogue";
  for (const std::string& place : places) {
    const std::filesystem::path folder = FreshTestFolder("pools");
    {
      ShippedEngine game(folder);
      ASSERT_TRUE(game.Start(place)) << place;
      game.RunFrame();
      const PoolManager* pools = PoolManager::instance.Get();
      const PoliceSpawner* spawner = PoliceSpawner::instance.Get();
      const LevelManager* run = LevelManager::Instance.Get();
      ASSERT_TRUE(pools && spawner && run) << place;
      ASSERT_GT(run->bonusTimerElapsed, 0) << place;
      const int firstQuota = spawner->numberOfCarsToSpawn;
      const int lastQuota = firstQuota + static_cast<int>(kLongestRun / run->bonusTimerElapsed);
      // Cars come only before half the heat, while no bonus has raised the quota yet.
      EXPECT_GE(pools->Copies("PoliceCar"), firstQuota) << place;
      EXPECT_GE(pools->Copies("PoliceVan"), lastQuota) << place << ": the quota after " << kLongestRun << " s";
    }
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace ravelmoor::testing
