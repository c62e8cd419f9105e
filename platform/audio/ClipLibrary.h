#pragma once

#include <array>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace ravelmoor {

// A clip's sound: mono samples from −1 to +1.
struct ClipSamples {
  int sampleRate = 44100;
  std::vector<float> samples;
  double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

struct ClipInfo {
  std::string_view name;  // what content writes: "clip": "SirenWail"
  double seconds;         // exact length of the generated sound
  bool loops;             // made to repeat without a seam
  ClipSamples (*generate)();
};

// The game's sounds by name. Every clip is synthesized by our own code the first time it is
// needed, so a test that only plays sources through the silent device never pays for synthesis.
class ClipLibrary {
 public:
  static constexpr int kSampleRate = 44100;

  static int Count();
  static const ClipInfo& Info(int clip);
  static std::optional<int> Find(std::string_view name);
  // "EngineLoop, TyreSkid, ..." for messages that list what could have been meant.
  static std::string_view Names();

  ClipLibrary();
  ~ClipLibrary();
  // The clip's samples, synthesized on the first call (or taken from the background work).
  const ClipSamples& Samples(int clip);
  // Starts synthesizing every clip not made yet on worker threads, so that the first play of a
  // music track (a fifth of a second of work) does not stall a frame. Main thread only.
  void PrepareAllInBackground();

 private:
  std::vector<std::unique_ptr<ClipSamples>> made_;
  std::vector<std::future<ClipSamples>> preparing_;
};

}  // namespace ravelmoor
