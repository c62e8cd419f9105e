#pragma once

#include <span>
#include <string>

namespace ravelmoor {

// Detour reads a tile as it stands: its counts place the arrays and its indices are followed
// unchecked. A tile from a file is checked whole first, so one crafted or damaged past its
// checksum is refused instead of read out of bounds.
class NavTileCheck {
 public:
  // What is wrong with the tile, or empty when Detour can take it.
  static std::string Problem(std::span<const unsigned char> tile);
};

}  // namespace ravelmoor
