#pragma once

namespace ravelmoor {

class Engine;

// The run's figures for the headless report's "state": score, cash, heat, money, flags, the
// advert counters, the garage's and the outside services' figures.
void AddGameStateFigures(Engine& engine);

}  // namespace ravelmoor
