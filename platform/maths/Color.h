#pragma once

namespace ravelmoor {

// Linear red, green, blue and alpha, each 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace ravelmoor
