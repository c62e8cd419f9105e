/*
 * Feeds the project file, the scene and then the sorted JSON files of two folders into one running
 * hash. The order of files and of the parts within each is part of the result, so changing either
 * gives a new value for unchanged content.
 */
#include "replay/ContentHash.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "replay/StateHash.h"

namespace ravelmoor {
namespace {

void AddFile(StateHash& hash, const std::filesystem::path& contentDir, const std::filesystem::path& file) {
  // The generic form uses forward slashes on every platform, so the same content hashes alike.
  const std::string relative = std::filesystem::relative(file, contentDir).generic_string();
  // The length marks where the path ends; without it, bytes could shift between neighbouring parts
  // and leave the hash the same.
  hash.U64(relative.size());
  for (char c : relative) hash.Byte(static_cast<std::uint8_t>(c));
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing file hashes differently from an empty one.
  hash.Byte(in.is_open() ? 1 : 0);
  hash.U64(bytes.size());
  for (char c : bytes) hash.Byte(static_cast<std::uint8_t>(c));
}

std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // A folder that cannot be opened yields no files instead of throwing.
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && it->path().extension() == ".json") files.push_back(it->path());
  }
  // Directory iteration has no guaranteed order, so the hash would vary between machines without
  // this.
  std::sort(files.begin(), files.end());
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
