#include "platform/host/InstalledFolder.h"

#include <SDL.h>

#include <system_error>

namespace ravelmoor {

std::filesystem::path FindInstalledFolder(std::string_view name, std::string_view sign,
                                          const std::filesystem::path& buildTreeFolder) {
  if (char* basePath = SDL_GetBasePath()) {
    const std::filesystem::path executableFolder(basePath);
    SDL_free(basePath);
    for (const std::filesystem::path& candidate :
         {executableFolder / name, executableFolder / ".." / "share" / "ravelmoor" / name}) {
      std::error_code error;
      if (sign.empty() ? std::filesystem::is_directory(candidate, error)
                       : std::filesystem::is_regular_file(candidate / sign, error))
        return candidate;
    }
  }
  return buildTreeFolder;
}

}  // namespace ravelmoor
