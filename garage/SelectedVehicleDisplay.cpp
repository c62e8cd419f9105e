/*
 * Switches the display objects so that only the selected vehicle's is active. Start does this
 * once; after that, whoever changes the selection must call ShowSelected again. The selection is
 * read afresh from the catalogue on each call, and only the position shown is remembered.
 */
#include "garage/SelectedVehicleDisplay.h"

#include <string>

#include "game/GameManager.h"
#include "garage/PlayerData.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void SelectedVehicleDisplay::Start() { ShowSelected(); }

// As in the garage, the last selected entry wins and none selected shows the first.
void SelectedVehicleDisplay::ShowSelected() {
  const GameManager* game = GameManager::instance.Get();
  const PlayerData* catalogue = game ? game->playerData : nullptr;
  int selected = 0;
  if (catalogue) {
    for (std::size_t i = 0; i < catalogue->players.size(); ++i) {
      if (catalogue->players[i].selected) selected = static_cast<int>(i);
    }
  } else {
    GetLog().WarningOnce("SelectedVehicleDisplay.playerData",
                         "SelectedVehicleDisplay: no vehicle catalogue on the GameManager; showing the first vehicle");
  }
  // With entry 4 selected and three objects in cars, position 0 is shown instead. An empty cars
  // also lands here, and the loop below then has nothing to switch.
  if (selected >= static_cast<int>(cars.size())) {
    GetLog().Warning("SelectedVehicleDisplay on " + Object().Path() + ": no display object for catalogue entry " +
                     std::to_string(selected) + " (" + std::to_string(cars.size()) +
                     " in cars); showing the first; give cars one object per entry");
    selected = 0;
  }
  // Stays -1 unless the selected position really holds an object, so Shown never names an unset
  // slot.
  shown_ = -1;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    if (GameObject* car = cars[i].Get()) {
      const bool show = static_cast<int>(i) == selected;
      car->SetActive(show);
      if (show) shown_ = selected;
    }
  }
}

void SelectedVehicleDisplay::Describe(TypeBuilder<SelectedVehicleDisplay>& type) {
  type.Field("cars", &SelectedVehicleDisplay::cars);
  type.Method("ShowSelected", &SelectedVehicleDisplay::ShowSelected);
}

}  // namespace ravelmoor
