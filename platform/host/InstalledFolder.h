#pragma once

#include <filesystem>
#include <string_view>

namespace ravelmoor {

// One of the game's data folders, `name`: next to the executable or in ../share/ravelmoor/NAME
// for an installed game, else `buildTreeFolder`. A candidate counts when it holds `sign` (a file
// every copy has), or, with no sign, when it is a folder at all.
std::filesystem::path FindInstalledFolder(std::string_view name, std::string_view sign,
                                          const std::filesystem::path& buildTreeFolder);

}  // namespace ravelmoor
