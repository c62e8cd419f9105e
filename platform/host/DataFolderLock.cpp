/*
 * Claims a folder for one process: the constructor makes it, tests that it can be written, then
 * opens and locks a file in it. The first step that fails fills `problem_` and returns, leaving
 * `descriptor_` at -1. The destructor closes the descriptor, which drops the lock; the file itself
 * stays.
 */
#include "platform/host/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/QuotedText.h"

namespace ravelmoor {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  const std::string shown = PrintableText(folder.string());
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    problem_ = "cannot make the data folder " + shown + ": " + error.message();
    return;
  }
  // Without this a game would play a whole run and only then find that nothing can be kept.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    problem_ = "cannot write in the data folder " + shown + ": " + std::strerror(errno);
    return;
  }
  const std::filesystem::path file = folder / kFileName;
  // Without O_CLOEXEC a program started by the game would inherit the descriptor and keep the lock
  // after the game had ended.
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat status {};
  if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    problem_ = "cannot open the lock file " + PrintableText(file.string()) + ": " +
               (descriptor < 0 ? std::strerror(errno) : "not a regular file");
    if (descriptor >= 0) ::close(descriptor);
    return;
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // close() may change errno, so it is saved first.
    const int reason = errno;
    ::close(descriptor);
    problem_ = reason == EWOULDBLOCK ? "another game is running on the data folder " + shown + "; one game per folder"
                                     : "cannot lock the data folder " + shown + ": " + std::strerror(reason);
    return;
  }
  descriptor_ = descriptor;
}

DataFolderLock::~DataFolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace ravelmoor
