#pragma once

#include <filesystem>
#include <string>

namespace ravelmoor {

// One game per data folder: two games saving into one folder would each write over the other's
// progress. Holds an advisory lock (flock) on a file in the folder for as long as it lives; the
// system drops it when the game ends, however it ends. Tools that only read the folder take none.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "ravelmoor.lock";

  // Makes the folder if it is missing, checks that it can be written and takes the lock without
  // waiting. Problem() says why any of it failed.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool Held() const { return descriptor_ >= 0; }
  // One line naming the folder; empty while the lock is held.
  const std::string& Problem() const { return problem_; }

 private:
  int descriptor_ = -1;
  std::string problem_;
};

}  // namespace ravelmoor
