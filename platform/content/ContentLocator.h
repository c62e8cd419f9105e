#pragma once

#include <filesystem>

namespace ravelmoor {

// The content folder of an installed game (next to the executable, or in ../share/ravelmoor),
// falling back to the source tree's the game was built from.
std::filesystem::path FindContentFolder();

}  // namespace ravelmoor
