#pragma once

#include <cstdint>

namespace ravelmoor {

// Heap allocations since the program started, counted at malloc (so Bullet's and Detour's count
// too; under the sanitizers at operator new only); a benchmark reads it
// before and after its timed loop.
std::uint64_t AllocationsSoFar();

// The allocations of a stretch of frames told apart by who asked for them: the GL driver (a
// frame of the call stack lies in one of its libraries, whichever thread it runs on) or the
// rest of the process, the game and the engine with the libraries they call themselves.
struct AllocationSplit {
  std::uint64_t driver = 0;
  std::uint64_t ours = 0;
};
// Walking the stack at every allocation is slow, so a benchmark attributes only a stretch apart
// from its timed loop: Begin once the GL context is up (the driver's libraries are loaded), then
// End. Without the malloc-level counter (the sanitizer build) nothing is attributed.
void BeginAttributingAllocations();
AllocationSplit EndAttributingAllocations();

}  // namespace ravelmoor
