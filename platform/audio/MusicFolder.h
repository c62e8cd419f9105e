#pragma once

#include <filesystem>

namespace ravelmoor {

// The folder of the rendered music: next to the executable or in ../share/ravelmoor/music for
// an installed game, else the build tree's.
std::filesystem::path FindMusicFolder();

}  // namespace ravelmoor
