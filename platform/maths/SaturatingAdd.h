#pragma once

#include <limits>

namespace ravelmoor {

// Counters that a save file carries stop at the ends of int instead of wrapping round, so a
// value read from a file can never turn into its opposite at the next change.
constexpr int SaturatingAdd(int value, int change) {
  int sum = 0;
  if (!__builtin_add_overflow(value, change, &sum)) return sum;
  return change > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace ravelmoor
