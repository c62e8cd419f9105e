#include "platform/content/ContentLocator.h"

#include <SDL.h>

namespace ravelmoor {

std::filesystem::path FindContentFolder() {
  if (char* basePath = SDL_GetBasePath()) {
    const std::filesystem::path executableFolder(basePath);
    SDL_free(basePath);
    for (const std::filesystem::path& candidate :
         {executableFolder / "content", executableFolder / ".." / "share" / "ravelmoor" / "content"}) {
      if (std::filesystem::is_regular_file(candidate / "project.json")) return candidate;
    }
  }
  return RAVELMOOR_CONTENT_DIR;
}

}  // namespace ravelmoor
