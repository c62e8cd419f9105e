#pragma once

namespace ravelmoor {

class Engine;

// The catalogues' state for the headless report: vehiclesOwned and envsOwned (names, in
// catalogue order), selectedVehicle and selectedEnv (the selected entry's name, the last one
// when several are, empty when none is), read from the game state's catalogues.
void AddGarageFigures(Engine& engine);

}  // namespace ravelmoor
