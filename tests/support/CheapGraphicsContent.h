#pragma once

#include <filesystem>

namespace ravelmoor::testing {

// A copy of the shipped content in FOLDER/content whose graphics settings are the cheapest the
// settings screen offers (LOW, shadows off), for tests that draw many frames of the real game:
// under a cross build's emulator every fragment of Mesa's software driver is emulated too.
std::filesystem::path CheapGraphicsContent(const std::filesystem::path& folder);

}  // namespace ravelmoor::testing
