#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ravelmoor {

class Sprite;

// Pictures read from PNG files of one folder (NAME.png), each read once and kept as a Sprite for
// the engine's life, so the renderer's texture of it stays valid. The game's rendered pictures
// of its places are in the installed folder "pictures" (see InstalledFolder).
class PictureLibrary {
 public:
  PictureLibrary();
  ~PictureLibrary();
  PictureLibrary(const PictureLibrary&) = delete;
  PictureLibrary& operator=(const PictureLibrary&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // Forgets what was read before; for tests and tools with pictures of their own, before anything
  // is drawn (a renderer keeps its textures by the sprite they were made from).
  void SetFolder(std::filesystem::path folder);

  // The picture NAME.png of the folder, or null with why not in `problem` (no such file, not a
  // PNG). A missing picture is looked for again at the next call, so one made meanwhile is found.
  Sprite* Find(std::string_view name, std::string& problem);

  // The folder the game's pictures are found in, as above.
  static std::filesystem::path FindFolder();

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> pictures_;
};

}  // namespace ravelmoor
