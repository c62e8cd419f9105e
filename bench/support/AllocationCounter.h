#pragma once

#include <cstdint>

namespace ravelmoor {

// Heap allocations made through operator new since the program started; a benchmark reads it
// before and after its timed loop.
std::uint64_t AllocationsSoFar();

}  // namespace ravelmoor
