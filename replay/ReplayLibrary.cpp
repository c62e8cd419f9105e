/*
 * Scans the replay folder afresh on each call, so the file names alone say which runs exist and in
 * what order. NewestRuns and AllReplays turn that scan into lists of paths. Store scans once
 * before it writes, takes both the next number and the files to drop from that one list, and then
 * settles whether the run replaces the best one.
 */
#include "replay/ReplayLibrary.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>

#include "replay/ReplayFile.h"

namespace ravelmoor {
namespace {

// The number of a file named "run-NNNNNN.replay", or 0 for any other file.
std::uint64_t RunNumber(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  constexpr std::string_view kPrefix = "run-", kSuffix = ".replay";
  // The size test keeps prefix and suffix from overlapping and asks for something between them:
  // "run-.replay" has 11 characters, 4 + 7, and gives 0.
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
    return 0;
  }
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size() - kSuffix.size();
  std::uint64_t number = 0;
  const std::from_chars_result result = std::from_chars(first, last, number);
  // The whole middle must be a number that fits 64 bits: "run-12x.replay" parses 12 but stops at
  // the x, so it gives 0.
  return result.ec == std::errc() && result.ptr == last ? number : 0;
}

struct NumberedRun {
  std::uint64_t number;
  std::filesystem::path file;
};

std::vector<NumberedRun> Runs(const std::filesystem::path& folder) {
  std::vector<NumberedRun> runs;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // A failure on one entry skips just that entry, as the increment resets the error; a folder
    // that cannot be opened gives an empty list.
    if (!it->is_regular_file(error)) continue;
    if (const std::uint64_t number = RunNumber(it->path()); number > 0) runs.push_back({number, it->path()});
  }
  // Numbers decide, not names, so run-1000000 counts as newer than run-999999.
  std::sort(runs.begin(), runs.end(), [](const NumberedRun& a, const NumberedRun& b) { return a.number > b.number; });
  return runs;
}

}  // namespace

std::vector<std::filesystem::path> ReplayLibrary::NewestRuns() const {
  std::vector<std::filesystem::path> files;
  for (NumberedRun& run : Runs(folder_)) files.push_back(std::move(run.file));
  return files;
}

std::vector<std::filesystem::path> ReplayLibrary::AllReplays() const {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  if (std::filesystem::is_regular_file(BestPath(), error)) files.push_back(BestPath());
  for (std::filesystem::path& file : NewestRuns()) files.push_back(std::move(file));
  return files;
}

ReplayLibrary::StoreResult ReplayLibrary::Store(const Replay& replay) const {
  StoreResult result;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    result.error = "cannot make the folder " + folder_.string() + ": " + error.message();
    return result;
  }
  // Taken before the new file exists, so the removal below keeps indexes 0 to 8: nine old runs
  // beside the new one.
  const std::vector<NumberedRun> runs = Runs(folder_);
  char name[32];
  // One above the highest number present, so gaps are not refilled: with runs 3 and 9 the next is
  // run-000010.
  std::snprintf(name, sizeof name, "run-%06llu.replay",
                static_cast<unsigned long long>(runs.empty() ? 1 : runs.front().number + 1));
  const std::filesystem::path file = folder_ / name;
  if (std::string failure = ReplayFile::Write(file, replay); !failure.empty()) {
    result.error = std::move(failure);
    return result;
  }
  // The run now counts as stored: later failures become warnings and leave the error empty.
  result.file = file;

  // The oldest beyond the newest ten go; the new one is among the ten.
  for (std::size_t i = kNewestKept - 1; i < runs.size(); ++i) {
    if (!std::filesystem::remove(runs[i].file, error)) {
      result.warnings.push_back("cannot remove the old replay " + runs[i].file.string() + ": " + error.message());
    }
  }

  const std::filesystem::path best = BestPath();
  if (std::filesystem::exists(best, error)) {
    const ReplayFile::ReadResult current = ReplayFile::Read(best);
    // A tie keeps the older best replay.
    if (current.replay && current.replay->final.score >= replay.final.score) return result;
    if (!current.replay) {
      // Kept aside, as an unreadable save is: a damaged best run is not thrown away unseen.
      std::filesystem::path aside = best;
      aside += ".unreadable";
      if (std::filesystem::exists(aside, error)) {
        result.warnings.push_back(current.error + "; it stays as it is, because " + aside.string() +
                                  " is already taken");
        return result;
      }
      std::filesystem::rename(best, aside, error);
      if (error) {
        result.warnings.push_back(current.error + "; cannot move it aside: " + error.message());
        return result;
      }
      result.warnings.push_back(current.error + "; it was moved to " + aside.string());
    }
  }
  if (std::string failure = ReplayFile::Write(best, replay); !failure.empty()) {
    result.warnings.push_back("the best run's replay was not written: " + failure);
    return result;
  }
  result.best = true;
  return result;
}

}  // namespace ravelmoor
