#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ravelmoor {

// Writes RGBA bytes as a PNG file. `rgba` holds width × height pixels with the bottom row
// first, as OpenGL reads them back. Returns false when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace ravelmoor
