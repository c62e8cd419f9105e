#pragma once

#include <filesystem>
#include <string_view>

namespace ravelmoor {

// The root the game's installed files are under, found from where the executable is: its own
// folder, the one above it (the build tree is laid out so) or ../share/ravelmoor, whichever first
// holds content/project.json. Empty when none does.
std::filesystem::path FindInstalledRoot();

// One of the installed folders ("content", "music", "pictures") of `root`, a folder or a zip
// archive: ROOT/NAME, or ROOT/assets/NAME when the root is packed as a phone's package packs its
// assets. With no root, the one found from the executable.
std::filesystem::path InstalledFolder(const std::filesystem::path& root, std::string_view name);

// The font the user interface is drawn with, shipped in the content folder with its licence.
std::filesystem::path InstalledFont(const std::filesystem::path& root);

}  // namespace ravelmoor
