#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameTypes.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PlayerVehicleStandIn.h"

namespace ravelmoor::testing {

// The engine fixture with the game's types and the test run scene "GameTestRun" (tests/content):
// save component, game state, music, adverts, analytics, hub with HUD, run manager, spawner and a
// stand-in vehicle, on the small test catalogues. Info lines of the log are kept too.
class GameRunFixture : public EngineFixture {
 protected:
  GameRunFixture() {
    RegisterGameTypes(GetEngine());
    GetEngine().GetTypes().Register<PlayerVehicleStandIn>("PlayerVehicleStandIn");
    GetEngine().GetLog().AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Info) infos.emplace_back(message);
    });
  }

  // Builds the run scene now; its components start in the first frame.
  void LoadRun() { ASSERT_TRUE(GetWorld().LoadSceneNow("GameTestRun")) << (errors.empty() ? "" : errors.back()); }

  GameManager& Game() { return *GameManager::instance.Get(); }
  LevelManager& Run() { return *LevelManager::Instance.Get(); }

  int InfoCount(std::string_view line) const { return static_cast<int>(std::count(infos.begin(), infos.end(), line)); }

  std::vector<std::string> infos;  // info lines logged
};

}  // namespace ravelmoor::testing
