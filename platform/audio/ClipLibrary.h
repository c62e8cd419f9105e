#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MusicTracks.h"

namespace ravelmoor {

// A clip's sound: samples from −1 to +1, interleaved when there are two channels.
struct ClipSamples {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;
  std::string problem;  // why a music file could not be read; the samples are then silence

  std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
};

struct ClipInfo {
  std::string_view name;      // what content writes: "clip": "SirenWail"
  double seconds;             // exact length of the sound
  bool loops;                 // made to repeat without a seam
  ClipSamples (*generate)();  // the sound effects: synthesized by our own code
  const MusicTrack* music;    // the music: rendered at build time, streamed from its file
  // The frame a loop returns to; music has an intro before it, effects loop whole.
  long LoopStartFrame() const { return music ? music->LoopStartFrame() : 0; }
};

// The game's sounds by name. Sound effects are synthesized the first time they are needed, so
// a test that only plays sources through the silent device never pays for synthesis; music is
// streamed from the Ogg Vorbis files that the build renders (see MusicFolder).
class ClipLibrary {
 public:
  static constexpr int kSampleRate = 44100;

  static int Count();
  static const ClipInfo& Info(int clip);
  static std::optional<int> Find(std::string_view name);
  // "EngineLoop, TyreSkid, ..." for messages that list what could have been meant.
  static std::string_view Names();

  explicit ClipLibrary(std::filesystem::path musicFolder);
  ~ClipLibrary();

  // Where a music clip's file is.
  std::filesystem::path MusicFile(int clip) const;
  // The clip's whole sound, made on the first call (or taken from the background work); music is
  // decoded whole, which only exports and checks need: the game streams it.
  const ClipSamples& Samples(int clip);
  // Starts synthesizing every sound effect not made yet on worker threads, so that the first play
  // does not stall a frame. Main thread only.
  void PrepareAllInBackground();

 private:
  std::filesystem::path musicFolder_;
  std::vector<std::unique_ptr<ClipSamples>> made_;
  std::vector<std::future<ClipSamples>> preparing_;
};

}  // namespace ravelmoor
