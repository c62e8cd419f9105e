#pragma once

#include <string>

namespace ravelmoor {

class Engine;

// The headless report: frames, physics_steps, sim_seconds, scene, log counts by level, and the
// game's own figures under "state", with the last drawn frame's draw calls under "state.render".
std::string BuildRunReport(Engine& engine);

}  // namespace ravelmoor
