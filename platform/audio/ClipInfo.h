#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MusicTrack.h"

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

// One entry of the clip table the game hands the audio system at start-up.
struct ClipInfo {
  std::string_view name;      // what content writes: "clip": "Horn"
  double seconds;             // exact length of the sound
  bool loops;                 // made to repeat without a seam
  ClipSamples (*generate)();  // a sound effect: synthesized by the game's own code
  const MusicTrack* music;    // music: rendered at build time, streamed from its file
  // The frame a loop returns to; music has an intro before it, effects loop whole.
  long LoopStartFrame() const { return music ? music->LoopStartFrame() : 0; }
};

}  // namespace ravelmoor
