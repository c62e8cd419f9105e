#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "replay/InputFrameDecoder.h"
#include "replay/Replay.h"

namespace ravelmoor {

class Engine;

// Plays a replay into an engine: the run scene is loaded in playback mode (PlaybackMode: nothing
// saved or posted; the progress the run began with comes from the replay), the clock and the random
// numbers are put back as the run began, and each frame gets the recorded input and frame time.
// After every recorded second the state hash is compared; the first difference is logged as a
// warning and the playback goes on.
class ReplayPlayer {
 public:
  struct Outcome {
    std::uint32_t frames = 0;
    int checked = 0;                        // state hashes compared
    std::optional<double> firstDivergence;  // seconds into the run
    std::optional<std::uint32_t> divergentFrame;
    ReplayFigures figures;  // as played; compared when finished
    bool figuresMatch = false;
    bool Reproduced() const { return !firstDivergence && figuresMatch; }
  };

  // `name` names the replay in messages (its file).
  ReplayPlayer(std::shared_ptr<const Replay> replay, std::string name);

  // The engine needs its project loaded and the game's types registered; a scene it runs is
  // replaced (call it between frames). Returns what is wrong (other content, a scene that is not
  // there, or one that does not load), else empty.
  std::string Begin(Engine& engine);

  bool Finished() const { return decoder_.Finished(); }
  // The run's last recorded frame has been played.
  bool AtRunEnd() const { return decoder_.FramesDecoded() >= replay_->frameCount; }
  // Plays one recorded frame.
  void StepFrame(Engine& engine);
  // The recorded time of the frame played last, as the clock counted it.
  double FrameSeconds() const;
  // Plays every frame left at once: the way back from a replay watched in the game, which ends
  // where the recording ended (the game-over screen as it first showed), or, given the frames
  // recorded after the run (RunRecorder::Afterword), where those end. Those are not compared.
  void FinishNow(Engine& engine, std::span<const std::uint8_t> afterword = {}, std::uint32_t afterwordFrames = 0);
  // Seconds of the run played so far, and the run's whole length.
  double Seconds(Engine& engine) const;
  double TotalSeconds() const { return totalSeconds_; }
  const Replay& GetReplay() const { return *replay_; }
  const Outcome& Result() const { return outcome_; }
  // One line: what was checked and whether the run came out as recorded.
  std::string Summary() const;

 private:
  void Check(Engine& engine, std::uint32_t frame);
  void Conclude(Engine& engine);

  std::shared_ptr<const Replay> replay_;
  std::string name_;
  InputFrameDecoder decoder_;
  std::size_t nextCheckpoint_ = 0;
  double totalSeconds_ = 0;
  Outcome outcome_;
};

}  // namespace ravelmoor
