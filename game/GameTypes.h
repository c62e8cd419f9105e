#pragma once

namespace ravelmoor {

class Engine;
class TypeRegistry;

// Every component, data asset and record of the game, under the names content files use.
void RegisterGameTypes(TypeRegistry& types);

// The run's figures for the headless report's "state": score, cash, heat, money, flags and the
// advert counters.
void AddGameStateFigures(Engine& engine);

}  // namespace ravelmoor
