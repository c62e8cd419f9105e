/*
 * Checks an output path by querying the file system only, and fills closed standard descriptors
 * with device files. The second must run before the program opens files, since a new file takes
 * the lowest free number.
 */
#include "app/OutputPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace ravelmoor {

std::string OutputPathProblem(const std::string& path) {
  namespace fs = std::filesystem;
  // Passing an error_code keeps status() from throwing; a failed query shows in the returned
  // status instead.
  std::error_code error;
  const fs::path file(path);
  if (path.empty()) return "no file name given";
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) return path + " is a folder";
  if (fs::exists(status)) {
    return access(path.c_str(), W_OK) == 0 ? std::string() : path + " is not writable";
  }
  // A bare "run.json" has no parent path and is checked against the current folder; "out/run.json"
  // against "out".
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const fs::file_status folderStatus = fs::status(folder, error);
  if (!fs::exists(folderStatus)) return "no folder " + folder.string();
  if (!fs::is_directory(folderStatus)) return folder.string() + " is not a folder";
  // Creating a file needs both write and search permission on its folder.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + " is not writable";
  return {};
}

void StandInForClosedStandardStreams() {
  const struct {
    int descriptor;
    const char* standIn;
    int flags;
  } streams[] = {{0, "/dev/null", O_RDONLY}, {1, "/dev/full", O_WRONLY}, {2, "/dev/null", O_WRONLY}};
  for (const auto& stream : streams) {
    // F_GETFD fails on a closed descriptor, so streams already open are left alone.
    if (::fcntl(stream.descriptor, F_GETFD) != -1) continue;
    const int opened = ::open(stream.standIn, stream.flags);
    // With 0 filled first, open() normally returns the wanted number itself, and closing it then
    // would undo the work.
    if (opened >= 0 && opened != stream.descriptor) {
      ::dup2(opened, stream.descriptor);
      ::close(opened);
    }
  }
}

}  // namespace ravelmoor
