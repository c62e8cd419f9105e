/*
 * Loads PNG files on demand and caches them as sprites by name. Find answers from the cache first,
 * and otherwise reads the file, decodes it to RGBA and stores the sprite; a failure fills
 * `problem` and stores nothing.
 */
#include "platform/render/PictureLibrary.h"

#include <stb/stb_image.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/host/InstalledFiles.h"
#include "platform/host/InstalledFolder.h"
#include "platform/render/Sprite.h"

namespace ravelmoor {

PictureLibrary::PictureLibrary() : folder_(FindFolder()) {}

PictureLibrary::~PictureLibrary() = default;

void PictureLibrary::SetFolder(std::filesystem::path folder) {
  folder_ = std::move(folder);
  // Destroys the cached sprites, so pointers handed out by Find before this call dangle.
  pictures_.clear();
}

Sprite* PictureLibrary::Find(std::string_view name, std::string& problem) {
  if (auto found = pictures_.find(name); found != pictures_.end()) return found->second.get();
  const std::filesystem::path file = folder_ / (std::string(name) + ".png");
  if (!InstalledFiles::IsFile(file)) {
    problem = "no picture " + file.string();
    return nullptr;
  }
  std::vector<unsigned char> png;
  if (!InstalledFiles::Read(file, png, problem)) return nullptr;
  // stb takes the length as an int, and a larger size would not survive the cast below.
  if (png.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    problem = file.string() + " is too large";
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  // The renderer wants the bottom row first, as OpenGL reads textures.
  stbi_set_flip_vertically_on_load(1);
  // The final 4 forces RGBA whatever the file holds; `channels` receives the file's own count and
  // is not used.
  stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
  // The flag is shared by stb's loads, so it is put back even when decoding failed.
  stbi_set_flip_vertically_on_load(0);
  if (!pixels) {
    problem = file.string() + " is not a readable PNG (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  std::memcpy(rgba.data(), pixels, rgba.size());
  stbi_image_free(pixels);
  auto picture = std::make_unique<Sprite>();
  picture->SetPicture(width, height, std::move(rgba));
  // Taken before the move empties `picture`. The sprite lives on the heap, so the pointer outlasts
  // later insertions in the map.
  Sprite* kept = picture.get();
  pictures_.emplace(std::string(name), std::move(picture));
  return kept;
}

std::filesystem::path PictureLibrary::FindFolder() { return InstalledFolder({}, "pictures"); }

}  // namespace ravelmoor
