#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace ravelmoor {

// The replays kept in the data folder's "replays": the newest ten runs ("run-000001.replay" and
// on, numbered in the order they were recorded) and the best run's ("best.replay": the run whose
// score the game took as its best, never a file's own claim). Only files of those names are ever
// written, replaced or removed; other names, and folders or links at run names, are stepped
// over. Thread-free: the recorder calls Store on its worker thread.
class ReplayLibrary {
 public:
  static constexpr std::size_t kNewestKept = 10;
  // Past this the kept runs are numbered from 1 again, in their order.
  static constexpr std::uint64_t kLargestNumber = 999999;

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
  // Writes the run as the newest and removes the runs beyond the newest ten. `newBest`: the
  // game took the run's score as its best score, so it becomes the best run's too.
  StoreResult Store(const Replay& replay, bool newBest) const;

 private:
  void KeepAsBest(const Replay& replay, StoreResult& result) const;

  std::filesystem::path folder_;
};

}  // namespace ravelmoor
