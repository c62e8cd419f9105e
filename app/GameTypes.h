#pragma once

namespace ravelmoor {

class Engine;

// Every component, data asset and record of the game, its stand-ins and its replays, under the
// names content files use, and the game's clips for the engine's audio: each folder registers its
// own, and this is the one place that calls them all.
void RegisterGameTypes(Engine& engine);

}  // namespace ravelmoor
