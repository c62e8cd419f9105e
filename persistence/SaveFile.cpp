#include "persistence/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "persistence/SaveDataCodec.h"
#include "platform/QuotedText.h"

namespace ravelmoor {
namespace {

// A save file is well under a kilobyte; anything near this size is not one of ours.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
// Kept copies are numbered up to nine digits; a larger number on disk is not one of ours.
constexpr int kLargestCopyNumber = 999'999'999;

std::string Shown(const std::filesystem::path& path) { return PrintableText(path.string()); }

std::string SystemError(std::string_view action, const std::filesystem::path& path) {
  return std::string(action) + " " + Shown(path) + ": " + std::strerror(errno);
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

bool IsRegularFile(const std::filesystem::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Fails with errno EEXIST when the new name is taken: a rename that never replaces a file.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#if !defined(__ANDROID__) || __ANDROID_API__ >= 30  // Bionic declares renameat2 from Android 11 on
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without that flag: a second hard link refuses a taken name just the same.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// Makes renames in the folder durable. The files are complete and in place either way, so a
// failure here fails nothing.
void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.Get() >= 0) ::fsync(handle.Get());
}

// The N of "STEM.N": digits without a leading zero, 2 or more; otherwise 0.
int CopyNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 9 || digits.front() == '0') return 0;
  int number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number >= 2 ? number : 0;
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path SaveFile::Folder() const { return path_.parent_path().empty() ? "." : path_.parent_path(); }

SaveFile::ReadResult SaveFile::Read() const {
  bool unreadable = false;
  ReadResult result = ReadInto(unreadable);
  if (!unreadable) return result;
  result.keepError = MoveAside(result.keptAs);
  result.error += result.keepError.empty()
                      ? "; moved to " + Shown(result.keptAs)
                      : "; it could not be moved aside (" + result.keepError + "), so no save will replace it";
  return result;
}

SaveFile::ReadResult SaveFile::Inspect() const {
  bool unreadable = false;
  return ReadInto(unreadable);
}

SaveFile::ReadResult SaveFile::ReadInto(bool& unreadable) const {
  ReadResult result;
  // Without O_NONBLOCK a FIFO at the path would hold the open until something wrote to it.
  FileDescriptor file(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) {
    result.missing = errno == ENOENT;
    if (result.missing) return result;
    result.error = SystemError("cannot open", path_);
    unreadable = IsRegularFile(path_);
    return result;
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    result.error = SystemError("cannot inspect", path_);
    return result;
  }
  if (!S_ISREG(status.st_mode)) {
    result.error = Shown(path_) + ": not a regular file";
    return result;
  }
  unreadable = true;
  if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes) {
    result.error = Shown(path_) + ": byte " + std::to_string(kMaxFileBytes) + ": the file is " +
                   std::to_string(status.st_size) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                   " a save file may have";
    return result;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t got = 0;
  if (!ReadAll(file.Get(), bytes, got)) {
    result.error = SystemError("cannot read", path_);
    return result;
  }
  bytes.resize(got);
  SaveDecodeResult decoded = SaveDataCodec::Decode(bytes);
  if (!decoded.data) {
    result.error = Shown(path_) + ": byte " + std::to_string(decoded.errorOffset) + ": " + decoded.error;
    return result;
  }
  unreadable = false;
  result.data = std::move(decoded.data);
  return result;
}

std::vector<int> SaveFile::KeptCopyNumbers() const {
  const std::string stem = path_.filename().string() + ".unreadable";
  std::vector<int> numbers;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(Folder(), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name == stem) {
      numbers.push_back(1);
    } else if (name.size() > stem.size() + 1 && name.starts_with(stem) && name[stem.size()] == '.') {
      if (const int number = CopyNumber(std::string_view(name).substr(stem.size() + 1)); number > 0) {
        numbers.push_back(number);
      }
    }
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string SaveFile::MoveAside(std::filesystem::path& keptAs) const {
  std::vector<int> numbers = KeptCopyNumbers();
  int next = numbers.empty() ? 1 : numbers.back() + 1;
  // Another copy of the game may take a name between the listing and the rename: try the next.
  for (int attempt = 0; attempt < 8 && next <= kLargestCopyNumber; ++attempt, ++next) {
    const std::filesystem::path kept = KeptCopyPath(next);
    if (!MoveWithoutReplacing(path_, kept)) {
      if (errno == EEXIST) continue;
      return std::strerror(errno);
    }
    keptAs = kept;
    numbers.push_back(next);
    for (std::size_t oldest = 0; oldest + kKeptCopies < numbers.size(); ++oldest) {
      ::unlink(KeptCopyPath(numbers[oldest]).c_str());
    }
    SyncFolder(Folder());
    return {};
  }
  return "no free name for the copy";
}

std::filesystem::path SaveFile::KeptCopyPath(int copy) const {
  return WithSuffix(path_, copy == 1 ? ".unreadable" : ".unreadable." + std::to_string(copy));
}

std::filesystem::path SaveFile::TemporaryPath() const { return WithSuffix(path_, ".saving"); }

SaveFile::WriteResult SaveFile::Write(const SaveData& data) const {
  WriteResult result;
  // A file that appeared since the last load, or one a load could not move, is not written over.
  bool unreadable = false;
  ReadInto(unreadable);
  if (unreadable) {
    if (const std::string why = MoveAside(result.keptAs); !why.empty()) {
      result.refused = true;
      result.error =
          Shown(path_) + " is no save the game can read and could not be moved aside (" + why + "); not saving over it";
      return result;
    }
  }
  const std::vector<std::uint8_t> bytes = SaveDataCodec::Encode(data);
  const std::filesystem::path temporary = TemporaryPath();
  // What holds the name, a killed save's half or anything else, is replaced: opened as it stood, a
  // pipe there would hold the save and a link would lead it into another file.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    result.error = SystemError("cannot remove", temporary);
    return result;
  }
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (file.Get() < 0) {
    result.error = SystemError("cannot create", temporary);
    return result;
  }
  if (!WriteAll(file.Get(), bytes)) {
    result.error = SystemError("cannot write", temporary);
  } else if (::fsync(file.Get()) != 0) {
    result.error = SystemError("cannot flush", temporary);
  } else if (!file.Close()) {
    result.error = SystemError("cannot close", temporary);
  } else if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    result.error = SystemError("cannot move the new save over", path_);
  }
  if (!result.error.empty()) {
    ::unlink(temporary.c_str());
    return result;
  }
  SyncFolder(Folder());
  return result;
}

std::string SaveFile::Remove() const {
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return SystemError("cannot remove", path_);
  return {};
}

}  // namespace ravelmoor
