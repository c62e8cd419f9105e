#include "replay/ReplayLibrary.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>

#include "replay/ReplayFile.h"

namespace ravelmoor {
namespace {

std::string RunName(std::uint64_t number) {
  char name[40];
  std::snprintf(name, sizeof name, "run-%06llu.replay", static_cast<unsigned long long>(number));
  return name;
}

// The number of a file named as RunName names it, or 0 for any other name ("run-1.replay" too:
// two names of one number would make an order of two files that are one).
std::uint64_t RunNumber(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  constexpr std::string_view kPrefix = "run-", kSuffix = ".replay";
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
    return 0;
  }
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size() - kSuffix.size();
  std::uint64_t number = 0;
  const std::from_chars_result result = std::from_chars(first, last, number);
  if (result.ec != std::errc() || result.ptr != last || number == 0) return 0;
  return RunName(number) == name ? number : 0;
}

struct NumberedRun {
  std::uint64_t number;
  std::filesystem::path file;
};

struct Listing {
  std::vector<NumberedRun> runs;     // regular files, newest first
  std::vector<std::uint64_t> taken;  // numbers whose name is something else: a folder, a link
};

Listing List(const std::filesystem::path& folder) {
  Listing listing;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::uint64_t number = RunNumber(it->path());
    if (number == 0) continue;
    std::error_code statusError;
    if (it->symlink_status(statusError).type() == std::filesystem::file_type::regular) {
      listing.runs.push_back({number, it->path()});
    } else {
      listing.taken.push_back(number);
    }
  }
  std::sort(listing.runs.begin(), listing.runs.end(),
            [](const NumberedRun& a, const NumberedRun& b) { return a.number > b.number; });
  return listing;
}

bool Taken(const Listing& listing, std::uint64_t number) {
  return std::find(listing.taken.begin(), listing.taken.end(), number) != listing.taken.end();
}

// The number after `number` that no name in the folder holds.
std::uint64_t NextFree(const Listing& listing, std::uint64_t number) {
  do {
    ++number;
  } while (Taken(listing, number));
  return number;
}

// The kept runs renumbered from 1 in their order, so the numbers after them are free again.
void Renumber(const std::filesystem::path& folder, Listing& listing, std::vector<std::string>& warnings) {
  std::uint64_t number = 0;
  for (auto run = listing.runs.rbegin(); run != listing.runs.rend(); ++run) {
    number = std::min(NextFree(listing, number), run->number);
    if (number == run->number) continue;
    const std::filesystem::path renamed = folder / RunName(number);
    std::error_code error;
    std::filesystem::rename(run->file, renamed, error);
    if (error) {
      warnings.push_back("cannot renumber the replay " + run->file.string() + ": " + error.message());
      number = run->number;
      continue;
    }
    run->number = number;
    run->file = renamed;
  }
}

// A name beside `file` that holds nothing yet: FILE.unreadable, then FILE.unreadable-2 and on.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  std::filesystem::path aside = file;
  aside += ".unreadable";
  std::error_code error;
  for (int copy = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++copy) {
    aside = file;
    aside += ".unreadable-" + std::to_string(copy);
  }
  return aside;
}

}  // namespace

std::vector<std::filesystem::path> ReplayLibrary::NewestRuns() const {
  std::vector<std::filesystem::path> files;
  for (NumberedRun& run : List(folder_).runs) files.push_back(std::move(run.file));
  return files;
}

std::vector<std::filesystem::path> ReplayLibrary::AllReplays() const {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  if (std::filesystem::is_regular_file(BestPath(), error)) files.push_back(BestPath());
  for (std::filesystem::path& file : NewestRuns()) files.push_back(std::move(file));
  return files;
}

ReplayLibrary::StoreResult ReplayLibrary::Store(const Replay& replay, bool newBest) const {
  StoreResult result;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    result.error = "cannot make the folder " + folder_.string() + ": " + error.message();
    return result;
  }
  Listing listing = List(folder_);
  const auto newest = [&listing] { return listing.runs.empty() ? 0 : listing.runs.front().number; };
  if (newest() >= kLargestNumber || NextFree(listing, newest()) > kLargestNumber)
    Renumber(folder_, listing, result.warnings);
  if (newest() >= kLargestNumber || NextFree(listing, newest()) > kLargestNumber) {
    result.error = "no run number is free in " + folder_.string();
    return result;
  }
  const std::uint64_t number = NextFree(listing, newest());
  const std::filesystem::path file = folder_ / RunName(number);
  if (std::string failure = ReplayFile::Write(file, replay); !failure.empty()) {
    result.error = std::move(failure);
    return result;
  }
  result.file = file;
  // Only once the new run is safely written do the oldest beyond the newest ten go.
  while (listing.runs.size() > kNewestKept - 1) {
    const NumberedRun& oldest = listing.runs.back();
    if (!std::filesystem::remove(oldest.file, error))
      result.warnings.push_back("cannot remove the old replay " + oldest.file.string() + ": " + error.message());
    listing.runs.pop_back();
  }
  if (newBest) KeepAsBest(replay, result);
  return result;
}

void ReplayLibrary::KeepAsBest(const Replay& replay, StoreResult& result) const {
  const std::filesystem::path best = BestPath();
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(best, error))) {
    if (const ReplayFile::ReadResult current = ReplayFile::Read(best); !current.replay) {
      // Kept aside, as an unreadable save is: a damaged best run is not thrown away unseen.
      const std::filesystem::path aside = AsideName(best);
      std::filesystem::rename(best, aside, error);
      if (error) {
        result.warnings.push_back(current.error + "; cannot move it aside: " + error.message());
        return;
      }
      result.warnings.push_back(current.error + "; it was moved to " + aside.string());
    }
  }
  if (std::string failure = ReplayFile::Write(best, replay); !failure.empty()) {
    result.warnings.push_back("the best run's replay was not written: " + failure);
    return;
  }
  result.best = true;
}

}  // namespace ravelmoor
