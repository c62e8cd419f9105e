/*
 * Registers a callback that walks the vehicle and environment catalogues held by the game manager
 * and reports what is owned and what is selected. Each call builds its lists afresh, and without a
 * game manager or a catalogue the lists and names stay empty but are still set.
 */
#include "app/GarageFigures.h"

#include <string>
#include <vector>

#include "game/GameManager.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayerData.h"
#include "platform/Engine.h"
#include "platform/core/StateReport.h"

namespace ravelmoor {

void AddGarageFigures(Engine& engine) {
  engine.AddStateProvider([](StateReport& state) {
    const GameManager* game = GameManager::instance.Get();
    std::vector<std::string> vehiclesOwned;
    std::string selectedVehicle;
    if (const PlayerData* vehicles = game ? game->playerData : nullptr) {
      for (const Players& entry : vehicles->players) {
        if (entry.purchased) vehiclesOwned.push_back(entry.carName);
        // Tested apart from purchased, so a selected entry that is not owned is still named. With
        // entries 2 and 5 both selected, entry 5 overwrites entry 2.
        if (entry.selected) selectedVehicle = entry.carName;
      }
    }
    std::vector<std::string> envsOwned;
    std::string selectedEnv;
    if (const EnviornmentData* environments = game ? game->envData : nullptr) {
      for (const Environments& entry : environments->enviornments) {
        if (entry.purchased) envsOwned.push_back(entry.enviornmentName);
        if (entry.selected) selectedEnv = entry.enviornmentName;
      }
    }
    // The list is moved out, so it must not be read after this line.
    state.Set("vehiclesOwned", std::move(vehiclesOwned));
    state.Set("selectedVehicle", selectedVehicle);
    state.Set("envsOwned", std::move(envsOwned));
    state.Set("selectedEnv", selectedEnv);
  });
}

}  // namespace ravelmoor
