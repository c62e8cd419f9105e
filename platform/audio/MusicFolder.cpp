#include "platform/audio/MusicFolder.h"

#include <SDL.h>

namespace ravelmoor {

std::filesystem::path FindMusicFolder() {
  if (char* basePath = SDL_GetBasePath()) {
    const std::filesystem::path executableFolder(basePath);
    SDL_free(basePath);
    for (const std::filesystem::path& candidate :
         {executableFolder / "music", executableFolder / ".." / "share" / "ravelmoor" / "music"}) {
      if (std::filesystem::is_directory(candidate)) return candidate;
    }
  }
  return RAVELMOOR_MUSIC_DIR;
}

}  // namespace ravelmoor
