/*
 * Works out folders from the executable's place or a given root, asking InstalledFiles, so a root
 * may also be a zip archive.
 */
#include "platform/host/InstalledFolder.h"

#include <SDL.h>

#include "platform/host/InstalledFiles.h"

namespace ravelmoor {

std::filesystem::path FindInstalledRoot() {
  char* basePath = SDL_GetBasePath();
  if (!basePath) return {};
  const std::filesystem::path executableFolder(basePath);
  SDL_free(basePath);
  // SDL's base path ends in a separator: the first parent_path of "/game/build/" only drops it,
  // giving "/game/build", and the second gives "/game".
  for (const std::filesystem::path& candidate : {executableFolder, executableFolder.parent_path().parent_path(),
                                                 executableFolder / ".." / "share" / "ravelmoor"}) {
    if (InstalledFiles::IsFile(candidate / "content" / "project.json")) return candidate;
  }
  return {};
}

std::filesystem::path InstalledFolder(const std::filesystem::path& root, std::string_view name) {
  const std::filesystem::path found = root.empty() ? FindInstalledRoot() : root;
  if (found.empty()) return {};
  if (const std::filesystem::path packed = found / "assets" / name; InstalledFiles::IsFolder(packed)) return packed;
  return found / name;
}

std::filesystem::path InstalledFont(const std::filesystem::path& root) {
  const std::filesystem::path content = InstalledFolder(root, "content");
  // An empty content folder must stay empty, or the result would be a relative path.
  return content.empty() ? std::filesystem::path() : content / "fonts" / "DejaVuSans-Bold.ttf";
}

}  // namespace ravelmoor
