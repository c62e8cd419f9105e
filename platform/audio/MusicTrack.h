#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ravelmoor {

// A music track's lengths, shared by the build tool that renders the scores and by the engine,
// which must know a track's length and loop without opening its file. Every note falls on a sixteenth,
// and a sixteenth is a whole number of the synthesizer's 64-sample blocks, so a loop rendered
// twice is the same sound twice.
struct MusicTrack {
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  // A looping file goes on past its loop's end with the loop's first frames, so that the encoder
  // codes the join as one continuous sound rather than as the end of a stream; players stop at
  // the loop's end and never hear these.
  static constexpr int kLoopLeadOut = 4096;
  static constexpr int kMaxLayers = 4;

  std::string_view name;  // the clip's name and the file's stem: "Theme" -> Theme.ogg, see FileName
  int samplesPerStep;     // one sixteenth note
  int introSteps;         // played once from the start
  int loopSteps;          // then repeated; 0 for a piece that plays once
  int tailSteps;          // a piece that plays once rings on this long after its last note
  // A layered track is a few stems of one performance, one file each ("Theme-drums.ogg"), which
  // play together in lock-step and sum to the whole piece; a track without names is one file.
  std::array<std::string_view, kMaxLayers> layerNames{};

  constexpr bool Loops() const { return loopSteps > 0; }
  constexpr long LoopStartFrame() const { return static_cast<long>(introSteps) * samplesPerStep; }
  constexpr long LoopFrames() const { return static_cast<long>(loopSteps) * samplesPerStep; }
  constexpr long Frames() const { return static_cast<long>(introSteps + loopSteps + tailSteps) * samplesPerStep; }
  constexpr double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
  constexpr long FileFrames() const { return Frames() + (Loops() ? kLoopLeadOut : 0); }
  constexpr double BeatsPerMinute() const { return 60.0 * kSampleRate / (4.0 * samplesPerStep); }
  constexpr int Layers() const {
    int layers = 0;
    while (layers < kMaxLayers && !layerNames[static_cast<std::size_t>(layers)].empty()) ++layers;
    return layers > 0 ? layers : 1;
  }
  constexpr bool Layered() const { return !layerNames[0].empty(); }
  std::string FileName(int layer) const {
    const std::string stem(name);
    return Layered() ? stem + "-" + std::string(layerNames[static_cast<std::size_t>(layer)]) + ".ogg" : stem + ".ogg";
  }
};

constexpr int kStepsPerBar = 16;

}  // namespace ravelmoor
