/*
 * Registers one callback that copies the live game's figures into a state report, then adds the
 * garage's and the services' own providers. The callback captures nothing: on each call it looks
 * up the run, the game manager, the police spawner, the pools and the HUD through their static
 * instances. A missing object yields zero, false or an empty text instead of dropping its key, so
 * the report has the same keys in a menu as in a run.
 */
#include "app/GameStateFigures.h"

#include "app/GarageFigures.h"
#include "app/ServicesFigures.h"
#include "game/GameInit.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "garage/AchievementData.h"
#include "platform/Engine.h"
#include "platform/core/StateReport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "police/PoliceSpawner.h"
#include "police/PoolManager.h"
#include "screens/CanvasHandler.h"

namespace ravelmoor {

void AddGameStateFigures(Engine& engine) {
  engine.AddStateProvider([](StateReport& state) {
    const LevelManager* run = LevelManager::Instance.Get();
    state.Set("score", run ? run->score : 0.0f);
    state.Set("cash", run ? run->cash : 0);
    state.Set("heat", run ? run->heat : 0.0f);
    state.Set("maxHeat", run ? run->maxHeat : 0.0f);
    // Two steps can fail here, no run or no screen assigned, and both report false. The flag is
    // the screen's own active state, not that of its parents.
    const GameObject* gameOverScreen = run ? run->gameOverScreen.Get() : nullptr;
    state.Set("gameOver", gameOverScreen && gameOverScreen->IsActiveSelf());
    const GameManager* game = GameManager::instance.Get();
    state.Set("bank", game ? game->totalCurrency : 0.0);
    state.Set("gems", game ? game->gemCount : 0);
    state.Set("best", game ? game->highestScore : 0.0f);
    state.Set("dead", game && game->dead);
    state.Set("inCar", game && game->inCar);
    state.Set("paused", game && game->paused);
    state.Set("adCounter", game ? game->adCounter : 0);
    state.Set("adTimer", game ? game->adTimer : 0.0f);
    const PoliceSpawner* spawner = PoliceSpawner::instance.Get();
    state.Set("policeInPlay", spawner ? static_cast<int>(spawner->policeCars.size()) : 0);
    // Sum of the three counts below, so 3 cars, 2 vans and 1 tank give 6. policeInPlay instead is
    // the size of the spawner's current list.
    state.Set("policeSpawned", spawner ? spawner->CarsSpawned() + spawner->VansSpawned() + spawner->TanksSpawned() : 0);
    state.Set("policeSpawnedCars", spawner ? spawner->CarsSpawned() : 0);
    state.Set("policeSpawnedVans", spawner ? spawner->VansSpawned() : 0);
    state.Set("policeSpawnedTanks", spawner ? spawner->TanksSpawned() : 0);
    state.Set("policeWrecked", spawner ? spawner->VehiclesWrecked() : 0);
    state.Set("quota", spawner ? spawner->numberOfCarsToSpawn : 0);
    state.Set("spawnInterval", spawner ? spawner->policeSpawnTime : 0.0f);
    // The most copies of each pool in use at once this run, and the requests none was free for.
    const PoolManager* pools = PoolManager::instance.Get();
    // The names come from a static list, so every pool gets its two keys even when there is no
    // pool manager.
    for (const std::string_view pool : PoolManager::kPoolNames) {
      // A string_view cannot be joined to a literal with +, hence the copy. A pool named "Van"
      // would give "pools.VanMostInUse" and "pools.VanRefused".
      const std::string name(pool);
      state.Set("pools." + name + "MostInUse", pools ? pools->MostInUse(pool) : 0);
      state.Set("pools." + name + "Refused", pools ? pools->RequestsRefused(pool) : 0);
    }
    // The statistics hang off the game manager, so they are null when either is missing.
    const AchievementData* statistics = game ? game->achievementData : nullptr;
    state.Set("policeCarsDestroyed", statistics ? statistics->policeCarsDestroyed : 0);
    state.Set("policeVansDestroyed", statistics ? statistics->policeVansDestroyed : 0);
    // The HUD as the player reads it: the label texts and the meter's fill.
    const GameInit* hub = GameInit::Instance.Get();
    const CanvasHandler* hud = hub ? hub->canvasHandler.Get() : nullptr;
    const Text* scoreText = hud ? hud->scoreText.Get() : nullptr;
    const Text* cashText = hud ? hud->currencyText.Get() : nullptr;
    const Image* heatMeter = hud ? hud->heat.Get() : nullptr;
    // Both branches are string_views, which gives the conditional one type and avoids copying the
    // label's text.
    state.Set("hud.score", scoreText ? std::string_view(scoreText->text) : std::string_view());
    state.Set("hud.cash", cashText ? std::string_view(cashText->text) : std::string_view());
    state.Set("hud.heat", heatMeter ? heatMeter->fillAmount : 0.0f);
  });
  AddGarageFigures(engine);
  AddServicesFigures(engine);
}

}  // namespace ravelmoor
