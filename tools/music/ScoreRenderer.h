#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "tools/music/Score.h"

namespace ravelmoor {

// Plays a score on FluidSynth with a General MIDI SoundFont, faster than real time and the same
// every time. A looping piece is rendered with its loop twice; the file keeps the second pass,
// whose start rings with the end of the first, and both joins (intro to loop, loop end to loop
// start) cross over in their last 4096 frames onto the frames that precede the loop's start in
// the rendering, so each join is two neighbouring frames of one performance.
class ScoreRenderer {
 public:
  static constexpr int kJoinFrames = 4096;

  // Throws std::runtime_error naming the file when the SoundFont cannot be loaded.
  explicit ScoreRenderer(const std::filesystem::path& soundFont);
  ~ScoreRenderer();
  ScoreRenderer(const ScoreRenderer&) = delete;
  ScoreRenderer& operator=(const ScoreRenderer&) = delete;

  // One stem a layer of the track, each interleaved stereo of exactly track.FileFrames() frames (a
  // loop's lead-out included); together they sum to the piece scaled to `loudness` (RMS, 0 to 1)
  // and kept clear of clipping.
  std::vector<std::vector<float>> Render(const Score& score, float loudness);

 private:
  // The parts of one layer as the file lays them out, unscaled. A synthesizer sums its voices
  // and effects linearly, so the layers played apart sum to the piece played whole.
  std::vector<float> Perform(const Score& score, int layer);
  struct Synth;
  void FreshSynth();

  std::unique_ptr<Synth> synth_;
  std::filesystem::path soundFont_;
};

}  // namespace ravelmoor
