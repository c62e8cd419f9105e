#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ravelmoor::testing {

// A PNG read back as RGBA, top row first; empty (0 × 0) when the file is not a readable PNG.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  static PngImage Read(const std::filesystem::path& file);
};

}  // namespace ravelmoor::testing
