#pragma once

#include <cstdint>

namespace ravelmoor {

// A seeded random source (PCG32). Whole numbers from a range exclude the upper bound; real
// numbers include both bounds.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // A whole number in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A real number in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // A real number in [0, 1].
  float Value();
  std::uint32_t NextUint32();

  // The whole generator, so a replay can go on from where a run started.
  struct State {
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
  };
  State Capture() const { return {state_, increment_}; }
  void Restore(const State& state) {
    state_ = state.state;
    increment_ = state.increment;
  }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace ravelmoor
