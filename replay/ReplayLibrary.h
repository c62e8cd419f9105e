#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace ravelmoor {

// The replays kept in the data folder's "replays": the newest ten runs ("run-000001.replay" and
// on, numbered in the order they were recorded) and the best run's ("best.replay", the highest
// score). Only files of those names are ever written, replaced or removed. Thread-free: the
// recorder calls Store on its worker thread.
class ReplayLibrary {
 public:
  static constexpr int kNewestKept = 10;

  explicit ReplayLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
  static std::filesystem::path FolderIn(const std::filesystem::path& dataFolder) { return dataFolder / "replays"; }

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path BestPath() const { return folder_ / "best.replay"; }
  // Newest first.
  std::vector<std::filesystem::path> NewestRuns() const;
  // The best run's, then the newest runs.
  std::vector<std::filesystem::path> AllReplays() const;

  struct StoreResult {
    std::filesystem::path file;  // the run's new file; empty when it could not be written
    bool best = false;           // it became the best run's too
    std::vector<std::string> warnings;
    std::string error;
  };
  // Writes the run as the newest, makes it the best when it scored more than the best run,
  // and removes the runs beyond the newest ten.
  StoreResult Store(const Replay& replay) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace ravelmoor
