#pragma once

#include <cstdint>

namespace ravelmoor {

// Heap allocations since the program started, counted at malloc (so Bullet's and Detour's count
// too; under the sanitizers at operator new only); a benchmark reads it
// before and after its timed loop.
std::uint64_t AllocationsSoFar();

}  // namespace ravelmoor
