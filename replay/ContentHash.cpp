/*
 * Feeds the project file, the scene's file and the .json files under templates and data into one
 * StateHash and returns its value. AddFile puts in each file's relative path, a mark for whether
 * it could be read, and its bytes, so a rename changes the input as much as an edit does.
 */
#include "replay/ContentHash.h"

#include <string>
#include <vector>

#include "platform/host/InstalledFiles.h"
#include "replay/StateHash.h"

namespace ravelmoor {
namespace {

void AddFile(StateHash& hash, const std::filesystem::path& contentDir, const std::filesystem::path& file) {
  const std::string relative = std::filesystem::relative(file, contentDir).generic_string();
  // The lengths here and before the bytes mark where each part ends, so that one part cannot run
  // into the next unnoticed.
  hash.U64(relative.size());
  for (char c : relative) hash.Byte(static_cast<std::uint8_t>(c));
  std::vector<unsigned char> bytes;
  std::string error;
  const bool read = InstalledFiles::Read(file, bytes, error);
  if (!read) bytes.clear();
  // A missing file hashes differently from an empty one.
  hash.Byte(read ? 1 : 0);
  hash.U64(bytes.size());
  for (unsigned char c : bytes) hash.Byte(c);
}

std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files = InstalledFiles::FilesUnder(folder);
  std::erase_if(files, [](const std::filesystem::path& file) { return file.extension() != ".json"; });
  return files;
}

}  // namespace

std::uint64_t ContentHash::Of(const std::filesystem::path& contentDir, std::string_view sceneName) {
  StateHash hash;
  AddFile(hash, contentDir, contentDir / "project.json");
  AddFile(hash, contentDir, contentDir / "scenes" / (std::string(sceneName) + ".json"));
  for (const char* folder : {"templates", "data"}) {
    for (const std::filesystem::path& file : JsonFilesIn(contentDir / folder)) AddFile(hash, contentDir, file);
  }
  return hash.Value();
}

}  // namespace ravelmoor
