/*
 * Finds the content folder by asking InstalledFolder for "content".
 */
#include "platform/content/ContentLocator.h"

#include "platform/host/InstalledFolder.h"

namespace ravelmoor {

std::filesystem::path FindContentFolder() { return InstalledFolder({}, "content"); }

}  // namespace ravelmoor
