#include "platform/content/ContentLocator.h"

#include "platform/host/InstalledFolder.h"

namespace ravelmoor {

std::filesystem::path FindContentFolder() {
  return FindInstalledFolder("content", "project.json", RAVELMOOR_CONTENT_DIR);
}

}  // namespace ravelmoor
