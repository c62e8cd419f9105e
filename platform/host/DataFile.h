#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ravelmoor {

// The one way the game opens the files of its data folder. Anything can stand at a name there:
// a pipe that holds an open forever, a link into another file or a device that never ends. Each
// call takes only a regular file at the name itself (no link is followed), never waits, and
// never reads past a bound; anything else is refused with one line naming the file and what is
// there. New files are written under a temporary name created afresh, flushed and renamed.
class DataFile {
 public:
  struct ReadResult {
    std::vector<std::uint8_t> bytes;
    bool ok = false;
    bool missing = false;  // nothing at the name: a first launch, not an error
    // A regular file stands at the name but cannot be taken (too large, unreadable): the caller
    // may move it aside.
    bool regularFile = false;
    std::uint64_t tooLarge = 0;  // the size of a file refused for it, else 0
    std::string error;           // one line naming the file and what is wrong
  };

  // Reads the regular file at `path` whole; one of more than `maxBytes` is refused unread.
  static ReadResult Read(const std::filesystem::path& path, std::size_t maxBytes);

  // Writes `bytes` to `path` + `temporarySuffix`, created afresh (whatever held that name is
  // removed first), flushes it to the disk, renames it over `path` and flushes the folder.
  // Returns an empty string on success; on failure the temporary file is gone and `path` is
  // as it was. `noun` names the file in the errors ("the new save").
  static std::string Replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             std::string_view temporarySuffix, std::string_view noun = "file");
  static std::string Replace(const std::filesystem::path& path, std::string_view text, std::string_view temporarySuffix,
                             std::string_view noun = "file");

  // Opens the regular file at `path` for writing at its end, created if missing. A file already
  // at `maxBytes` or more is refused: appending has a bound too. Returns a descriptor, or -1
  // with `error` set.
  static int OpenForAppend(const std::filesystem::path& path, std::size_t maxBytes, std::string& error);
  // Opens the regular file at `path` emptied, created if missing. A file with another name
  // (a hard link) is refused: emptying it would empty that one too.
  static int OpenEmptied(const std::filesystem::path& path, std::string& error);

  // Writes all of `bytes` to `descriptor`, through interrupted and short writes.
  static bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes);
  // Makes renames in the folder durable; a failure fails nothing, the files are in place.
  static void SyncFolder(const std::filesystem::path& folder);
};

}  // namespace ravelmoor
