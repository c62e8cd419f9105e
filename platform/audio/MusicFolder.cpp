/*
 * Finds the rendered music as the installed folder named "music".
 */
#include "platform/audio/MusicFolder.h"

#include "platform/host/InstalledFolder.h"

namespace ravelmoor {

std::filesystem::path FindMusicFolder() { return InstalledFolder({}, "music"); }

}  // namespace ravelmoor
