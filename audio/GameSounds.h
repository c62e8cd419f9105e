#pragma once

#include <span>

#include "platform/audio/ClipInfo.h"

namespace ravelmoor {

// The game's clips, the names content gives an AudioSource: the synthesized sound effects, then
// the music. The app hands the table to the engine's audio system at start-up.
class GameSounds {
 public:
  static std::span<const ClipInfo> Clips();
};

}  // namespace ravelmoor
