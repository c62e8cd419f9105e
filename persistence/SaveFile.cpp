#include "persistence/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "persistence/SaveDataCodec.h"

namespace ravelmoor {
namespace {

// A save file is well under a kilobyte; anything near this size is not one of ours.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
// Kept copies of unreadable files: "NAME.unreadable", then "NAME.unreadable.2" up to this number.
constexpr int kMaxKeptCopies = 9;

std::string SystemError(std::string_view action, const std::filesystem::path& path) {
  return std::string(action) + " " + path.string() + ": " + std::strerror(errno);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

// Closes on every way out of a scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int Get() const { return descriptor_; }
  // Closes now, so that the caller sees a failed close (a late write error on some file systems).
  bool Close() { return ::close(std::exchange(descriptor_, -1)) == 0; }

 private:
  int descriptor_;
};

bool ReadAll(int descriptor, std::span<std::uint8_t> buffer, std::size_t& got) {
  got = 0;
  while (got < buffer.size()) {
    const ssize_t count = ::read(descriptor, buffer.data() + got, buffer.size() - got);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  return true;
}

bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

bool SameBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0) return false;
  if (static_cast<std::uint64_t>(status.st_size) != bytes.size()) return false;
  std::vector<std::uint8_t> other(bytes.size());
  std::size_t got = 0;
  return ReadAll(file.Get(), other, got) && got == bytes.size() &&
         std::equal(other.begin(), other.end(), bytes.begin());
}

// Fails with errno EEXIST when the name is taken; never replaces a file.
bool WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (file.Get() < 0) return false;
  if (WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0 && file.Close()) return true;
  ::unlink(path.c_str());
  return false;
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path) : path_(std::move(path)) {}

SaveFile::ReadResult SaveFile::Read() const {
  std::vector<std::uint8_t> bytes;
  bool unreadable = false;
  ReadResult result = ReadInto(bytes, unreadable);
  if (unreadable) KeepUnreadable(bytes);
  return result;
}

SaveFile::ReadResult SaveFile::Inspect() const {
  std::vector<std::uint8_t> bytes;
  bool unreadable = false;
  return ReadInto(bytes, unreadable);
}

SaveFile::ReadResult SaveFile::ReadInto(std::vector<std::uint8_t>& bytes, bool& unreadable) const {
  ReadResult result;
  FileDescriptor file(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    result.missing = errno == ENOENT;
    if (!result.missing) result.error = SystemError("cannot open", path_);
    return result;
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    result.error = SystemError("cannot inspect", path_);
    return result;
  }
  if (!S_ISREG(status.st_mode)) {
    result.error = path_.string() + ": not a regular file";
    return result;
  }
  // Not kept: a file this large was never one of ours.
  if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes) {
    result.error = path_.string() + ": byte " + std::to_string(kMaxFileBytes) + ": the file is " +
                   std::to_string(status.st_size) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                   " a save file may have";
    return result;
  }
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t got = 0;
  if (!ReadAll(file.Get(), bytes, got)) {
    bytes.clear();
    result.error = SystemError("cannot read", path_);
    return result;
  }
  bytes.resize(got);
  SaveDecodeResult decoded = SaveDataCodec::Decode(bytes);
  if (!decoded.data) {
    unreadable = true;
    result.error = path_.string() + ": byte " + std::to_string(decoded.errorOffset) + ": " + decoded.error;
    return result;
  }
  result.data = std::move(decoded.data);
  return result;
}

void SaveFile::KeepUnreadable(std::span<const std::uint8_t> bytes) const {
  // A copy of the bytes, not a second name: whatever rewrites the file in place must not change the copy.
  for (int copy = 1; copy <= kMaxKeptCopies; ++copy) {
    const std::filesystem::path kept = KeptCopyPath(copy);
    if (WriteNewFile(kept, bytes)) return;
    if (errno != EEXIST) return;
    // The game loads twice at start-up; the same broken file is kept once.
    if (SameBytes(kept, bytes)) return;
  }
}

std::filesystem::path SaveFile::KeptCopyPath(int copy) const {
  return WithSuffix(path_, copy == 1 ? ".unreadable" : ".unreadable." + std::to_string(copy));
}

std::filesystem::path SaveFile::TemporaryPath() const { return WithSuffix(path_, ".saving"); }

std::string SaveFile::Write(const SaveData& data) const {
  const std::vector<std::uint8_t> bytes = SaveDataCodec::Encode(data);
  const std::filesystem::path temporary = TemporaryPath();
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.Get() < 0) return SystemError("cannot create", temporary);
  std::string error;
  if (!WriteAll(file.Get(), bytes)) {
    error = SystemError("cannot write", temporary);
  } else if (::fsync(file.Get()) != 0) {
    error = SystemError("cannot flush", temporary);
  } else if (!file.Close()) {
    error = SystemError("cannot close", temporary);
  } else if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    error = SystemError("cannot move the new save over", path_);
  }
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return error;
  }
  // Makes the rename itself durable. The new file is complete and in place either way, so a
  // failure here is not a failed save.
  FileDescriptor folder(
      ::open(path_.parent_path().empty() ? "." : path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
  return {};
}

std::string SaveFile::Remove() const {
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return SystemError("cannot remove", path_);
  return {};
}

}  // namespace ravelmoor
