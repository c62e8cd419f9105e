#pragma once

#include <filesystem>

namespace ravelmoor {

// The folder of the rendered music among the installed folders found from the executable (see
// InstalledFolder), for tools and tests; the engine takes its own from its installed root.
std::filesystem::path FindMusicFolder();

}  // namespace ravelmoor
