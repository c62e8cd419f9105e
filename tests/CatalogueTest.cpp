/*
 * Checks achievement lookup by name on a small hand-made list, then the vehicle, environment and
 * statistics assets that the game ships. The shipped checks share a fixture that builds a fresh
 * engine on the content folder for each test, registers the game's types and loads the project
 * before the test body runs. A body then fetches one asset by name and type and walks its entries.
 * The data must describe a new player: entry 0 is owned, later entries are not, and an id equals
 * its position in the list.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "garage/AchievementData.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayerData.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/TypeRegistry.h"

namespace ravelmoor::testing {
namespace {

struct LookupCase {
  const char* name;
  int expectedId;  // -1: none
};

class AchievementLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(AchievementLookupTest, FindsTheFirstExactMatch) {
  AchievementData data;
  // "Survivor" is listed twice, with ids 0 and 2, so the case that expects 0 proves that the
  // earlier entry wins. The lower-case "survivor" expects -1, which makes the match
  // case-sensitive.
  data.achievements = {{"Survivor", 0, "", "", false}, {"Wrecker", 1, "", "", false}, {"Survivor", 2, "", "", false}};
  const Achievement* found = data.GetAchievementByName(GetParam().name);
  // A null result becomes -1, so one comparison covers both hits and misses.
  const int id = found ? found->id : -1;
  EXPECT_EQ(id, GetParam().expectedId) << "looking up \"" << GetParam().name << "\"";
}

INSTANTIATE_TEST_SUITE_P(Names, AchievementLookupTest,
                         ::testing::Values(LookupCase{"Wrecker", 1}, LookupCase{"Survivor", 0},
                                           LookupCase{"survivor", -1}, LookupCase{"Nobody", -1}, LookupCase{"", -1}));

// The catalogues the game ships, read as the game reads them.
class ShippedCatalogueTest : public ::testing::Test {
 protected:
  ShippedCatalogueTest() : engine_(EngineConfig{RAVELMOOR_CONTENT_DIR, ::testing::TempDir(), 1}) {
    engine_.GetLog().SetStderrEnabled(false);
    RegisterGameTypes(engine_);
    // ASSERT returns from the function it stands in, which a constructor does not allow. After a
    // failed load the test body therefore still runs.
    EXPECT_TRUE(engine_.GetContent().LoadProject());
  }
  template <class T>
  T& Asset(const char* name) {
    // An asset of another type turns into null here, and a null stays null, so the check below
    // covers both.
    T* asset = dynamic_cast<T*>(engine_.GetContent().TryGetAsset(name));
    EXPECT_NE(asset, nullptr) << name << " does not load as its type";
    // The function has to return a reference even after a failed check, so a default-built T takes
    // the asset's place. There is one for each type T, shared by later calls.
    static T none;
    return asset ? *asset : none;
  }

  Engine engine_;
};

TEST_F(ShippedCatalogueTest, VehiclesStartWithTheFirstOwnedAndSelected) {
  const std::vector<Players>& vehicles = Asset<PlayerData>("VehicleCatalogue").players;
  // This must stop the test, because vehicles[0] is read after the loop.
  ASSERT_GE(vehicles.size(), 8u);
  int selected = 0, boughtWithGems = 0;
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    const Players& vehicle = vehicles[i];
    EXPECT_EQ(vehicle.carId, static_cast<int>(i)) << vehicle.carName;
    EXPECT_TRUE(vehicle.vehicleTemplate) << vehicle.carName << " has no vehicleTemplate";
    EXPECT_EQ(vehicle.primaryColorCode, vehicle.defaultPrimaryColor) << vehicle.carName;
    EXPECT_EQ(vehicle.secondaryColorCode, vehicle.defaultSecondaryColor) << vehicle.carName;
    EXPECT_EQ(vehicle.purchased, i == 0) << vehicle.carName;
    // A bool adds 0 or 1. With vehicles[0] selected and a total of 1, no other vehicle can be.
    selected += vehicle.selected;
    if (vehicle.purchaseType == PurchaseType::Gems) {
      ++boughtWithGems;
      EXPECT_GT(vehicle.premiumPrice, 0) << vehicle.carName;
    }
  }
  EXPECT_TRUE(vehicles[0].selected);
  EXPECT_EQ(selected, 1);
  EXPECT_GE(boughtWithGems, 1);
}

TEST_F(ShippedCatalogueTest, EnvironmentsNameTheirRunSceneAndHeadline) {
  const std::vector<Environments>& environments = Asset<EnviornmentData>("EnvironmentCatalogue").enviornments;
  ASSERT_EQ(environments.size(), 3u);
  for (std::size_t i = 0; i < environments.size(); ++i) {
    const Environments& environment = environments[i];
    EXPECT_EQ(environment.id, static_cast<int>(i)) << environment.enviornmentName;
    EXPECT_FALSE(environment.sceneToLoad.empty()) << environment.enviornmentName;
    EXPECT_FALSE(environment.headline.empty()) << environment.enviornmentName;
    EXPECT_EQ(environment.purchased, i == 0) << environment.enviornmentName;
    EXPECT_EQ(environment.selected, i == 0) << environment.enviornmentName;
  }
  EXPECT_EQ(environments[0].sceneToLoad, "GameScene");
}

TEST_F(ShippedCatalogueTest, StatisticsCountTheFirstVehicleAndEnvironment) {
  const AchievementData& statistics = Asset<AchievementData>("Statistics");
  EXPECT_EQ(statistics.numberOfCarsUnlocked, 1);
  EXPECT_EQ(statistics.numberOfEnvUnlocked, 1);
  EXPECT_EQ(statistics.policeCarsDestroyed, 0);
  EXPECT_EQ(statistics.policeVansDestroyed, 0);
  std::set<std::string> names;
  for (std::size_t i = 0; i < statistics.achievements.size(); ++i) {
    const Achievement& achievement = statistics.achievements[i];
    EXPECT_EQ(achievement.id, static_cast<int>(i)) << achievement.name;
    EXPECT_FALSE(achievement.complete) << achievement.name;
    // insert reports false for a name already in the set. A second achievement of the same name
    // could not be reached through GetAchievementByName, which returns the first match.
    EXPECT_TRUE(names.insert(achievement.name).second) << "two achievements named " << achievement.name;
  }
  EXPECT_GE(statistics.achievements.size(), 3u);
}

}  // namespace
}  // namespace ravelmoor::testing
