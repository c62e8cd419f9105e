#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "persistence/SaveData.h"

namespace ravelmoor {

// The save file on disk. Knows nothing of the game state: it turns a SaveData into a file and
// back, never leaves a half-written file where the last good one was, and never writes over a
// file it cannot read.
class SaveFile {
 public:
  // Unreadable files moved aside are kept as "NAME.unreadable", then "NAME.unreadable.2", ...,
  // numbered on from the newest; beyond this many the oldest are removed.
  static constexpr int kKeptCopies = 10;

  struct ReadResult {
    std::optional<SaveData> data;  // empty when the file is missing or unreadable
    bool missing = false;          // no file at the path: a first launch, not an error
    std::string error;             // why the file cannot be loaded, naming the file and the byte offset
    // Read only, for a regular file that is not a save: where it was moved, or why it could not
    // be moved, in which case it stays at the path and no Write replaces it.
    std::filesystem::path keptAs;
    std::string keepError;
  };

  struct WriteResult {
    std::string error;  // empty on success, otherwise what failed
    // A regular file at the path that is not a save is moved aside before the new one takes its
    // place; when it cannot be moved, nothing is written (`refused`).
    std::filesystem::path keptAs;
    bool refused = false;
  };

  explicit SaveFile(std::filesystem::path path);

  const std::filesystem::path& Path() const { return path_; }

  // Reads and checks the whole file before anything is handed out. A file that is there but is
  // no save (damaged, cut short, too large, unreadable) is moved aside by a rename, which needs
  // no space and takes a file of any size whole; the next Write then starts afresh.
  ReadResult Read() const;

  // Read without moving anything: for tools that only look.
  ReadResult Inspect() const;

  // Writes the record next to the file, flushes it and moves it over the old one.
  WriteResult Write(const SaveData& data) const;

  // Removes the file; a missing file is no error. Returns an empty string on success.
  std::string Remove() const;

  // "NAME.unreadable" for copy 1, "NAME.unreadable.N" for copy N.
  std::filesystem::path KeptCopyPath(int copy) const;
  // Where Write puts the new file before moving it over the old one: "NAME.saving".
  std::filesystem::path TemporaryPath() const;

 private:
  // `unreadable` is set when a regular file is there that cannot be loaded.
  ReadResult ReadInto(bool& unreadable) const;
  // Renames the file to the next kept copy's name, never over another file, and removes the
  // oldest copies beyond kKeptCopies. Returns an empty string on success.
  std::string MoveAside(std::filesystem::path& keptAs) const;
  std::vector<int> KeptCopyNumbers() const;
  static int LowestFreeNumber(const std::vector<int>& sortedNumbers);
  std::filesystem::path Folder() const;

  std::filesystem::path path_;
};

}  // namespace ravelmoor
