#pragma once

namespace ravelmoor {

class TypeRegistry;

// The types of the game state and the run manager, under the names content files use.
void RegisterGameStateTypes(TypeRegistry& types);

}  // namespace ravelmoor
