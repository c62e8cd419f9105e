#include "tests/support/CheapGraphicsContent.h"

#include <fstream>

namespace ravelmoor::testing {

std::filesystem::path CheapGraphicsContent(const std::filesystem::path& folder) {
  const std::filesystem::path content = folder / "content";
  std::filesystem::copy(RAVELMOOR_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::ofstream(content / "data" / "GraphicsSettings.json", std::ios::binary | std::ios::trunc)
      << R"({ "type": "GFX", "shadows": 0, "resolution": 0 })";
  return content;
}

}  // namespace ravelmoor::testing
