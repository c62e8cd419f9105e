#pragma once

#include <filesystem>
#include <optional>
#include <string>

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
  // under another name before a later Write replaces it.
  ReadResult Read() const;

  // Writes the record next to the file, flushes it and moves it over the old one. Returns an
  // empty string on success, otherwise what failed.
  std::string Write(const SaveData& data) const;

  // Removes the file; a missing file is no error. Returns an empty string on success.
  std::string Remove() const;

 private:
  std::filesystem::path path_;
};

}  // namespace ravelmoor
