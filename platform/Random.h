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

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace ravelmoor
