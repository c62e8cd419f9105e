/*
 * Prepares content folders with cheap graphics settings for tests, replacing the settings file
 * whole.
 */
#include "tests/support/CheapGraphicsContent.h"

#include <fstream>

namespace ravelmoor::testing {

void UseCheapGraphics(const std::filesystem::path& content, CheapFrame frame) {
  std::ofstream(content / "data" / "GraphicsSettings.json", std::ios::binary | std::ios::trunc)
      << R"({ "type": "GFX", "shadows": 0, "resolution": )" << (frame == CheapFrame::Low ? 0 : 2) << " }";
}

std::filesystem::path CheapGraphicsContent(const std::filesystem::path& folder, CheapFrame frame) {
  const std::filesystem::path content = folder / "content";
  std::filesystem::create_directories(folder);
  // Without an overwrite option the copy throws on files already there, so each folder serves one
  // call.
  std::filesystem::copy(RAVELMOOR_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  UseCheapGraphics(content, frame);
  return content;
}

}  // namespace ravelmoor::testing
