#pragma once

namespace ravelmoor {

class TypeRegistry;

// Every component, data asset and record of the game, its stand-ins and its replays, under the
// names content files use: each folder registers its own, and this is the one place that calls them all.
void RegisterGameTypes(TypeRegistry& types);

}  // namespace ravelmoor
