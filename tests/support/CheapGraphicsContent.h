#pragma once

#include <filesystem>

namespace ravelmoor::testing {

// The cheapest graphics settings the settings screen offers (shadows off, and LOW unless a test
// compares pictures at the full frame), for tests that draw many frames of the real game: under a
// cross build's emulator every fragment of Mesa's software driver is emulated too.
enum class CheapFrame { Low, Full };

// Writes those settings into the content folder CONTENT.
void UseCheapGraphics(const std::filesystem::path& content, CheapFrame frame = CheapFrame::Low);
// A copy of the shipped content in FOLDER/content with those settings.
std::filesystem::path CheapGraphicsContent(const std::filesystem::path& folder, CheapFrame frame = CheapFrame::Low);

}  // namespace ravelmoor::testing
