#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ravelmoor {

// The one way to the read-only files the game is installed with: content, music, pictures and the
// font. They are loose files in folders, or packed in a zip archive the way a phone's package
// packs its assets; a path that runs into an archive goes on inside it, as in
// "ravelmoor.zip/assets/content/project.json". Only regular files are read, never a pipe or a
// device, and none larger than kMaxFileBytes.
class InstalledFiles {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

  static bool IsFile(const std::filesystem::path& path);
  static bool IsFolder(const std::filesystem::path& path);
  // The whole file, or false with why not in `error` ("cannot open PATH", "PATH is ... bytes").
  static bool Read(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string& error);
  static bool Read(const std::filesystem::path& path, std::string& text, std::string& error);
  // Every regular file under `folder` at any depth, as `folder / relative`, in path order.
  static std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder);
};

}  // namespace ravelmoor
