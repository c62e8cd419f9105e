#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameTypes.h"
#include "autopilot/Autopilot.h"
#include "game/GameManager.h"
#include "garage/PlayerData.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "tests/support/TestFolder.h"
#include "vehicles/CarController.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

// The run scene on the shipped content with one catalogue entry bought and selected, as a
// player who has been to the garage starts a run.
class AutopilotVehiclesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // False when the entry's template is not a vehicle the bot drives (the driver on foot).
  bool StartRunIn(const std::string& carName, std::uint64_t seed) {
    TearDown();
    folder_ = FreshTestFolder("botvehicle");
    engine_ = std::make_unique<Engine>(EngineConfig{RAVELMOOR_CONTENT_DIR, folder_, seed});
    engine_->GetLog().SetStderrEnabled(false);
    RegisterGameTypes(*engine_);
    EXPECT_TRUE(engine_->GetContent().LoadProject());
    for (Players& entry : Catalogue().players) {
      entry.selected = entry.carName == carName;
      entry.purchased = entry.purchased || entry.selected;
    }
    EXPECT_TRUE(engine_->GetWorld().LoadSceneNow("GameScene"));
    const GameObject* player = PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr;
    return player && player->GetComponent<CarController>();
  }

  PlayerData& Catalogue() { return dynamic_cast<PlayerData&>(*engine_->GetContent().TryGetAsset("VehicleCatalogue")); }

  std::vector<std::string> CarNames() {
    TearDown();
    folder_ = FreshTestFolder("botvehicle");
    engine_ = std::make_unique<Engine>(EngineConfig{RAVELMOOR_CONTENT_DIR, folder_, 1});
    engine_->GetLog().SetStderrEnabled(false);
    RegisterGameTypes(*engine_);
    EXPECT_TRUE(engine_->GetContent().LoadProject());
    std::vector<std::string> names;
    for (const Players& entry : Catalogue().players) names.push_back(entry.carName);
    return names;
  }

  // The bot's seconds at the wheel until the run ends or the time is up.
  double DriveUntilDeath(Autopilot& autopilot, double seconds) {
    const int frames = static_cast<int>(seconds * 59 + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
      autopilot.DriveBeforeFrame(*engine_);
      engine_->RunFrame(1.0 / 59);
      if (GameManager::instance && GameManager::instance->dead) return frame / 59.0;
    }
    return seconds;
  }

  std::filesystem::path folder_;
  std::unique_ptr<Engine> engine_;
};

// Seed 1 turns left at the first junction, where a vehicle that turns wider than the Tin Can
// used to run onto the far pavement into a street light.
TEST_F(AutopilotVehiclesTest, EveryDrivableVehicleGetsThroughTheFirstJunctionsOnSeedOne) {
  int driven = 0;
  for (const std::string& name : CarNames()) {
    SCOPED_TRACE(name);
    if (!StartRunIn(name, 1)) continue;
    ++driven;
    Autopilot autopilot(1);
    const Vector3 start = PlayerSpawner::instance->player->GetTransform().Position();
    EXPECT_EQ(DriveUntilDeath(autopilot, 10), 10)
        << "died at " << PlayerSpawner::instance->player->GetTransform().Position().x << ", "
        << PlayerSpawner::instance->player->GetTransform().Position().z;
    const Vector3 end = PlayerSpawner::instance->player->GetTransform().Position();
    EXPECT_GT(Vector3::Distance(start, end), 60) << "it should be well on its way";
  }
  EXPECT_GE(driven, 2) << "the catalogue should hold more than one vehicle to drive";
}

}  // namespace
}  // namespace ravelmoor::testing
