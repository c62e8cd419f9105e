#pragma once

#include <cstdint>

namespace ravelmoor {

// A set of the 32 object layers; the layer names are the project's.
struct LayerMask {
  std::uint32_t bits = 0;

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static constexpr LayerMask Everything() { return {0xffffffffu}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace ravelmoor
