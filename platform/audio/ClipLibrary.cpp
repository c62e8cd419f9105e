/*
 * Looks clips up in a table it does not own and makes their samples on demand. The vectors made_
 * and preparing_ run parallel to the table, so one clip id indexes all three. Samples prefers a
 * finished result, then a background one, and otherwise does the work itself. Install resets
 * everything, which ends the life of references Samples returned before.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/audio/LayeredMusicStream.h"

namespace ravelmoor {

ClipLibrary::ClipLibrary(std::filesystem::path musicFolder, std::span<const ClipInfo> clips)
    : musicFolder_(std::move(musicFolder)) {
  Install(clips);
}

ClipLibrary::~ClipLibrary() = default;

void ClipLibrary::Install(std::span<const ClipInfo> clips) {
  // Dropping an async future waits for its work, so no recipe of the old table runs on.
  preparing_.clear();
  made_.clear();
  clips_ = clips;
  names_.clear();
  for (const ClipInfo& clip : clips_) names_ += (names_.empty() ? "" : ", ") + std::string(clip.name);
  made_.resize(clips_.size());
  preparing_.resize(clips_.size());
}

const ClipInfo& ClipLibrary::Info(int clip) const {
  assert(clip >= 0 && clip < Count());
  return clips_[static_cast<std::size_t>(clip)];
}

std::optional<int> ClipLibrary::Find(std::string_view name) const {
  const auto found =
      std::find_if(clips_.begin(), clips_.end(), [name](const ClipInfo& clip) { return clip.name == name; });
  if (found == clips_.end()) return std::nullopt;
  return static_cast<int>(found - clips_.begin());
}

std::filesystem::path ClipLibrary::MusicFile(int clip, int layer) const {
  const ClipInfo& info = Info(clip);
  return musicFolder_ / (info.music ? info.music->FileName(layer) : std::string(info.name) + ".ogg");
}

const ClipSamples& ClipLibrary::Samples(int clip) {
  const ClipInfo& info = Info(clip);
  std::unique_ptr<ClipSamples>& made = made_[static_cast<std::size_t>(clip)];
  if (!made) {
    std::future<ClipSamples>& preparing = preparing_[static_cast<std::size_t>(clip)];
    if (info.music) {
      made = std::make_unique<ClipSamples>(LayeredMusicStream::DecodeFiles(musicFolder_, *info.music));
    } else {
      // Waits if the worker is still busy. Taking the result leaves the future invalid, but made
      // is set from here on, so it is not asked again.
      made = std::make_unique<ClipSamples>(preparing.valid() ? preparing.get() : info.generate());
    }
    // Rounded, since seconds times rate need not be whole: 0.5 s must give 22050 frames.
    assert(made->Frames() == static_cast<std::size_t>(std::lround(info.seconds * kSampleRate)) &&
           "a clip's recipe makes the length the table promises");
  }
  return *made;
}

// The recipes are pure functions of their constants, so they may run on any thread.
void ClipLibrary::PrepareAllInBackground() {
  for (int clip = 0; clip < Count(); ++clip) {
    std::future<ClipSamples>& preparing = preparing_[static_cast<std::size_t>(clip)];
    const ClipInfo& info = Info(clip);
    // Music has no generate function and is passed over. The valid() test keeps a second call from
    // starting a recipe that is already running.
    if (info.generate && !made_[static_cast<std::size_t>(clip)] && !preparing.valid()) {
      preparing = std::async(std::launch::async, info.generate);
    }
  }
}

}  // namespace ravelmoor
