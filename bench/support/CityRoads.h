#pragma once

#include <vector>

#include "platform/maths/Vector3.h"

namespace ravelmoor {

// Points on the shipped city's outer roads, every one over 70 from the player's spawn point:
// where benchmarks put police so that none reaches the player while it is measured.
std::vector<Vector3> OuterRoads();

}  // namespace ravelmoor
