#pragma once

#include <cstdint>

#include "replay/Replay.h"

namespace ravelmoor {

class Engine;

// What a replay checks of a run scene. The hash covers whatever would show a divergence: every
// running rigid body's pose and velocities, the run manager's score, cash, heat and bonus timer,
// the police counts, the run flags and the camera choice, the clock's frame and step counts and the random numbers'
// state. It allocates nothing.
class RunState {
 public:
  static std::uint64_t Hash(Engine& engine);
  static ReplayFigures Figures();
};

}  // namespace ravelmoor
