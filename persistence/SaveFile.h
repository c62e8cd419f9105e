#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "persistence/SaveData.h"

namespace ravelmoor {

// The save file on disk. Knows nothing of the game state: it turns a SaveData into a file and
// back, and never leaves a half-written file where the last good one was.
class SaveFile {
 public:
  struct ReadResult {
    std::optional<SaveData> data;  // empty when the file is missing or unreadable
    bool missing = false;          // no file at the path: a first launch, not an error
    std::string error;             // why the file cannot be loaded, naming the file and the byte offset
  };

  explicit SaveFile(std::filesystem::path path);

  const std::filesystem::path& Path() const { return path_; }

  // Reads and checks the whole file before anything is handed out. An unreadable file is kept
  // under another name before a later Write replaces it: copied to the first free one of
  // KeptCopyPath(1) to KeptCopyPath(9), unless one of them already holds the same bytes. Once
  // all nine are taken, or when the file is over the size limit, nothing more is kept.
  ReadResult Read() const;

  // Read without keeping anything: for tools that only look.
  ReadResult Inspect() const;

  // Writes the record next to the file, flushes it and moves it over the old one. Returns an
  // empty string on success, otherwise what failed.
  std::string Write(const SaveData& data) const;

  // Removes the file; a missing file is no error. Returns an empty string on success.
  std::string Remove() const;

  // "NAME.unreadable" for copy 1, "NAME.unreadable.N" for copy N.
  std::filesystem::path KeptCopyPath(int copy) const;
  // Where Write puts the new file before moving it over the old one: "NAME.saving".
  std::filesystem::path TemporaryPath() const;

 private:
  // `unreadable` is set when the file is there but its contents are not a save.
  ReadResult ReadInto(std::vector<std::uint8_t>& bytes, bool& unreadable) const;
  void KeepUnreadable(std::span<const std::uint8_t> bytes) const;

  std::filesystem::path path_;
};

}  // namespace ravelmoor
