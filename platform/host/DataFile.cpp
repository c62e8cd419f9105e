/*
 * Reads whole files up to a size limit, replaces files by way of a temporary, and opens files for
 * appending or for rewriting from empty. A path is opened first and then inspected through its
 * descriptor, so that the checks concern the very file that is used, even if the name changes
 * hands meanwhile. Descriptor closes what was opened on every early return, and Release passes it
 * to the caller on success. Failures are reported as message text.
 */
#include "platform/host/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/QuotedText.h"

namespace ravelmoor {
namespace {

// O_NONBLOCK: a pipe at the name would otherwise hold the open until something wrote to it.
// O_NOFOLLOW: a link at the name would lead the game into another file.
constexpr int kCarefulFlags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

std::string Shown(const std::filesystem::path& path) { return PrintableText(path.string()); }

// Closes on every way out of a scope.
class Descriptor {
 public:
  // Takes ownership. A negative value from a failed open is accepted, and the destructor then does
  // nothing.
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int Get() const { return descriptor_; }
  // Leaves -1 behind so that the destructor does not close what the caller now owns.
  int Release() { return std::exchange(descriptor_, -1); }
  // Closes now, so that the caller sees a failed close (a late write error on some file systems).
  bool Close() { return ::close(std::exchange(descriptor_, -1)) == 0; }

 private:
  int descriptor_;
};

std::string KindOf(mode_t mode) {
  // Only an lstat can report a link here, because O_NOFOLLOW makes the open itself fail on one.
  if (S_ISLNK(mode)) return "a symbolic link, which the game never follows";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something else";
}

std::string NotAFile(const std::filesystem::path& path, mode_t mode) {
  return Shown(path) + ": not a regular file but " + KindOf(mode);
}

// Why an open failed: what stands at the name when it is no file, else the system's reason.
std::string OpenFailure(std::string_view action, const std::filesystem::path& path, int reason) {
  // With no descriptor to inspect, the name is examined instead, by lstat so that a link is
  // described rather than its target. `reason` was taken beforehand because this call may
  // overwrite errno.
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return NotAFile(path, status.st_mode);
  return std::string(action) + " " + Shown(path) + ": " + std::strerror(reason);
}

// Reads errno, so it must be called before anything else can change it.
std::string SystemError(std::string_view action, const std::filesystem::path& path) {
  return std::string(action) + " " + Shown(path) + ": " + std::strerror(errno);
}

// The descriptor must be a regular file with this one name; returns why not, or empty.
std::string CheckRegular(int descriptor, const std::filesystem::path& path, struct stat& status) {
  if (::fstat(descriptor, &status) != 0) return SystemError("cannot inspect", path);
  // Needed even after a successful open: with O_NONBLOCK a pipe opens for reading at once.
  if (!S_ISREG(status.st_mode)) return NotAFile(path, status.st_mode);
  return {};
}

std::string TooLarge(const std::filesystem::path& path, std::uint64_t size, std::size_t maxBytes) {
  return Shown(path) + ": the file is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
         " it may have";
}

}  // namespace

// There are three outcomes: `ok` with the bytes, `missing` with no error text, or `error` set. A
// missing file is kept apart so that a caller can treat it as normal.
DataFile::ReadResult DataFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
  ReadResult result;
  Descriptor file(::open(path.c_str(), O_RDONLY | kCarefulFlags));
  if (file.Get() < 0) {
    const int reason = errno;
    result.missing = reason == ENOENT;
    if (!result.missing) {
      result.error = OpenFailure("cannot open", path, reason);
      struct stat status {};
      // Tells a real file that could not be opened, for example for lack of permission, from some
      // other thing at that name.
      result.regularFile = ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    }
    return result;
  }
  struct stat status {};
  result.error = CheckRegular(file.Get(), path, status);
  if (!result.error.empty()) return result;
  result.regularFile = true;
  if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
    result.error = TooLarge(path, static_cast<std::uint64_t>(status.st_size), maxBytes);
    result.tooLarge = static_cast<std::uint64_t>(status.st_size);
    return result;
  }
  // One byte more than the bound tells a file that grew since the fstat from one that did not.
  result.bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t got = 0;
  // A file of 100 bytes gets a buffer of 101: the first read may return 100, and the next returns
  // 0 and ends the loop. Short reads simply continue from `got`.
  while (got < result.bytes.size()) {
    const ssize_t count = ::read(file.Get(), result.bytes.data() + got, result.bytes.size() - got);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result.error = SystemError("cannot read", path);
      result.bytes.clear();
      return result;
    }
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  if (got > maxBytes) {
    result.error = TooLarge(path, got, maxBytes);
    // The first size check passed, so `got` can only be maxBytes + 1 here; the file may be larger
    // than this figure.
    result.tooLarge = got;
    result.bytes.clear();
    return result;
  }
  // Drops the spare byte, and more if the file shrank after the fstat.
  result.bytes.resize(got);
  result.ok = true;
  return result;
}

std::string DataFile::Replace(const std::filesystem::path& path, std::string_view text,
                              std::string_view temporarySuffix, std::string_view noun) {
  return Replace(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), temporarySuffix,
                 noun);
}

// The old file stays whole until the rename, which swaps in the new one in a single step; the
// suffix keeps the temporary in the same folder, so no move between file systems is involved.
// Returns an empty string on success.
std::string DataFile::Replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                              std::string_view temporarySuffix, std::string_view noun) {
  std::filesystem::path temporary = path;
  temporary += temporarySuffix;
  // What holds the name, a killed write's half or anything else, is replaced: opened as it stood, a
  // pipe there would hold the write and a link would lead it into another file.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    struct stat status {};
    // unlink does not remove a folder, so this case gets a message that says what is in the way.
    if (::lstat(temporary.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      return NotAFile(temporary, status.st_mode);
    }
    return SystemError("cannot remove", temporary);
  }
  // O_EXCL makes the open fail if something took the name again after the unlink, instead of
  // writing into it.
  Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | kCarefulFlags, 0644));
  if (file.Get() < 0) return OpenFailure("cannot create", temporary, errno);
  std::string error;
  // The order matters: the data is flushed before the rename, or a crash could leave the final
  // name on incomplete contents. The chain stops at the first failure, so the message names that
  // step.
  if (!WriteAll(file.Get(), bytes)) {
    error = SystemError("cannot write", temporary);
  } else if (::fsync(file.Get()) != 0) {
    error = SystemError("cannot flush", temporary);
  } else if (!file.Close()) {
    error = SystemError("cannot close", temporary);
  } else if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = SystemError("cannot move the new " + std::string(noun) + " over", path);
  }
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return error;
  }
  // The rename itself is an entry in the folder, which needs its own flush to survive a power
  // loss. A bare name such as "save.json" has an empty parent, hence ".".
  SyncFolder(path.parent_path().empty() ? "." : path.parent_path());
  return {};
}

// Returns a descriptor the caller must close, or -1 with `error` set. The limit is tested only at
// opening: with 100 allowed, a file of 99 bytes opens and one of 100 does not.
int DataFile::OpenForAppend(const std::filesystem::path& path, std::size_t maxBytes, std::string& error) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | kCarefulFlags, 0644));
  if (file.Get() < 0) {
    error = OpenFailure("cannot open", path, errno);
    return -1;
  }
  struct stat status {};
  error = CheckRegular(file.Get(), path, status);
  if (!error.empty()) return -1;
  if (static_cast<std::uint64_t>(status.st_size) >= maxBytes) {
    error = Shown(path) + " is " + std::to_string(status.st_size) + " bytes, as much as such a file may have (" +
            std::to_string(maxBytes) + "); nothing more is added to it";
    return -1;
  }
  return file.Release();
}

int DataFile::OpenEmptied(const std::filesystem::path& path, std::string& error) {
  // O_TRUNC is left out on purpose: the contents must survive until the checks below have passed,
  // and ftruncate empties the file after them.
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | kCarefulFlags, 0644));
  if (file.Get() < 0) {
    error = OpenFailure("cannot open", path, errno);
    return -1;
  }
  struct stat status {};
  error = CheckRegular(file.Get(), path, status);
  if (!error.empty()) return -1;
  // Hard links share one set of contents, so truncating through this name would be seen through
  // the others.
  if (status.st_nlink > 1) {
    error = Shown(path) + " has another name too (a hard link); emptying it would empty that file";
    return -1;
  }
  if (::ftruncate(file.Get(), 0) != 0) {
    error = SystemError("cannot empty", path);
    return -1;
  }
  return file.Release();
}

// write may take only part of the data: if 4 of 10 bytes go out, the next turn offers the
// remaining 6. A count of 0 is treated as failure, which keeps the loop from spinning. An empty
// span succeeds without a write.
bool DataFile::WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// Best effort: a folder that cannot be opened or flushed is passed over silently, since the file
// is already in place by then.
void DataFile::SyncFolder(const std::filesystem::path& folder) {
  Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.Get() >= 0) ::fsync(handle.Get());
}

}  // namespace ravelmoor
