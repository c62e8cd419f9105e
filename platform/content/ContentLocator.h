#pragma once

#include <filesystem>

namespace ravelmoor {

// The content folder among the installed folders found from the executable (see
// InstalledFolder), or empty when there is none.
std::filesystem::path FindContentFolder();

}  // namespace ravelmoor
