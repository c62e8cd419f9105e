#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/ClipInfo.h"

namespace ravelmoor {

// The sounds content can name, from the table the game gives it. Sound effects are synthesized
// the first time they are needed, so a test that only plays sources through the silent device
// never pays for synthesis; music is streamed from the Ogg Vorbis files that the build renders
// (see MusicFolder). Clip ids are indices into the table.
class ClipLibrary {
 public:
  static constexpr int kSampleRate = 44100;

  // The table must outlive the library; the game's is static.
  explicit ClipLibrary(std::filesystem::path musicFolder, std::span<const ClipInfo> clips = {});
  ~ClipLibrary();

  // Replaces the table; sounds already made are dropped. Main thread only.
  void Install(std::span<const ClipInfo> clips);

  int Count() const { return static_cast<int>(clips_.size()); }
  const ClipInfo& Info(int clip) const;
  std::optional<int> Find(std::string_view name) const;
  // "Horn, Bell, ..." for messages that list what could have been meant; empty without clips.
  std::string_view Names() const { return names_; }

  // Where a music clip's file is; a layered track has one a layer.
  std::filesystem::path MusicFile(int clip, int layer = 0) const;
  // The clip's whole sound, made on the first call (or taken from the background work); music is
  // decoded whole, its layers summed, which only exports and checks need: the game streams it.
  const ClipSamples& Samples(int clip);
  // Starts synthesizing every sound effect not made yet on worker threads, so that the first play
  // does not stall a frame. Main thread only.
  void PrepareAllInBackground();

 private:
  std::filesystem::path musicFolder_;
  std::span<const ClipInfo> clips_;
  std::string names_;
  std::vector<std::unique_ptr<ClipSamples>> made_;
  std::vector<std::future<ClipSamples>> preparing_;
};

}  // namespace ravelmoor
