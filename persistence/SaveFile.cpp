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
#include "platform/host/DataFile.h"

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
  DataFile::ReadResult file = DataFile::Read(path_, kMaxFileBytes);
  result.missing = file.missing;
  // Only a regular file is moved aside: a pipe or a link at the name is left to whoever put it there.
  unreadable = !file.missing && IsRegularFile(path_);
  if (file.tooLarge > 0) {
    result.error = Shown(path_) + ": byte " + std::to_string(kMaxFileBytes) + ": the file is " +
                   std::to_string(file.tooLarge) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                   " a save file may have";
    return result;
  }
  if (!file.ok) {
    result.error = std::move(file.error);
    return result;
  }
  SaveDecodeResult decoded = SaveDataCodec::Decode(file.bytes);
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
  for (int attempt = 0; attempt < 8; ++attempt, ++next) {
    // A name at the top of the numbering (a stray file, say) must not stop every later save: the
    // count starts again at the lowest free number.
    if (next > kLargestCopyNumber) next = LowestFreeNumber(numbers);
    const std::filesystem::path kept = KeptCopyPath(next);
    if (!MoveWithoutReplacing(path_, kept)) {
      if (errno == EEXIST) continue;
      return std::strerror(errno);
    }
    keptAs = kept;
    // The copy just made is never the one removed, even when its number is low.
    for (std::size_t oldest = 0; oldest + kKeptCopies <= numbers.size(); ++oldest) {
      ::unlink(KeptCopyPath(numbers[oldest]).c_str());
    }
    SyncFolder(Folder());
    return {};
  }
  return "no free name for the copy";
}

int SaveFile::LowestFreeNumber(const std::vector<int>& sortedNumbers) {
  int free = 1;
  for (const int number : sortedNumbers) {
    if (number > free) break;
    if (number == free) ++free;
  }
  return free;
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
  result.error = DataFile::Replace(path_, SaveDataCodec::Encode(data), ".saving", "save");
  return result;
}

std::string SaveFile::Remove() const {
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return SystemError("cannot remove", path_);
  return {};
}

}  // namespace ravelmoor
