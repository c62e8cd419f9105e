#include "platform/audio/MusicFolder.h"

#include "platform/host/InstalledFolder.h"

namespace ravelmoor {

std::filesystem::path FindMusicFolder() { return FindInstalledFolder("music", "", RAVELMOOR_MUSIC_DIR); }

}  // namespace ravelmoor
