#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "replay/InputFrameEncoder.h"
#include "replay/Replay.h"
#include "replay/ReplayLibrary.h"

namespace ravelmoor {

class Engine;
class LevelManager;
class WorkerThread;

// Records every run of a run scene (a scene with a run manager) from its first frame: before each
// frame what drives it (the frame time, the input, buttons pressed by name), after it the state
// hash once a recorded second. A run ends when the game-over screen shows, when its scene is left
// (the frame that left it is not kept) or when the game quits; its replay is then kept in memory
// as the last run and handed to the worker thread, which writes it into the library. The buffers
// are reserved when a run begins, so a frame allocates nothing.
class RunRecorder {
 public:
  static constexpr std::size_t kReservedFrameBytes = std::size_t{4} << 20;  // hours of play
  static constexpr std::size_t kReservedCheckpoints = 3 * 3600;
  static constexpr std::size_t kReservedAfterwordBytes = std::size_t{1} << 20;  // many minutes of a still screen

  // Without a library the runs are only kept in memory.
  RunRecorder(Engine& engine, WorkerThread& worker, std::optional<ReplayLibrary> library, std::uint64_t seed,
              std::string gameVersion);

  // A button pressed by name (a scripted press) before the coming frame.
  void NotePress(std::string_view name);
  // The app calls these around every Engine::RunFrame, with the frame's time.
  void BeforeFrame(double seconds);
  void AfterFrame();
  // The game quits: the run so far is kept.
  void Finish();

  bool Recording() const { return recording_ != nullptr; }
  std::uint32_t FramesRecorded() const { return recording_ ? recording_->frameCount : 0; }
  std::size_t BytesRecorded() const { return frames_.size(); }
  // The run that ended last, for the game-over screen's replay; null before the first.
  std::shared_ptr<const Replay> LastRun() const { return lastRun_; }

  // The frames after a run that ended on its game-over screen, kept in memory only while that
  // screen shows: they continue the run's frames, so a replay that plays them after the run
  // comes to the very state of the game-over screen. They stop short of the frame in which the
  // latest press began (the press that asked for the replay), so the game comes back to just
  // before it. Empty when the last run did not end that way or its screen is gone.
  struct Afterword {
    std::span<const std::uint8_t> frames;
    std::uint32_t frameCount = 0;
  };
  Afterword LastRunAfterword() const;
  // The run last recorded was played back up to its afterword and the game goes on from there:
  // the run manager on screen is the replayed copy of the run's, not a new run. The afterword
  // records no more (its frames would no longer follow on).
  void ResumeAfterPlayback();

 private:
  void Begin();
  // `newBest`: the run ended on its game-over screen with more than the best score it began
  // under, so the game keeps its score as the best.
  void End(const ReplayFigures& final, bool newBest = false);
  void Keep(std::shared_ptr<const Replay> replay, bool newBest);
  void RecordAfterword(double seconds);
  bool PressBegins() const;
  void NoteInputCounts();

  Engine& engine_;
  WorkerThread& worker_;
  std::optional<ReplayLibrary> library_;
  std::uint64_t seed_;
  std::string gameVersion_;
  std::string hashedScene_;
  std::uint64_t contentHash_ = 0;

  Ref<LevelManager> run_;  // the run manager of the run being recorded, or of the last one
  std::shared_ptr<Replay> recording_;
  InputFrameEncoder encoder_;
  std::vector<std::uint8_t> frames_;
  std::vector<ReplayCheckpoint> checkpoints_;
  std::size_t frameStart_ = 0;
  std::int64_t lastSecond_ = 0;
  bool encodeFailed_ = false;
  ReplayFigures lastFigures_;
  float bestScoreBefore_ = 0;  // the game's best score as the run began
  std::shared_ptr<const Replay> lastRun_;

  std::vector<std::uint8_t> afterword_;
  std::uint32_t afterwordFrames_ = 0;
  bool afterwordOpen_ = false;  // the game-over screen of the last run shows, and is recorded
  std::size_t bytesBeforePress_ = 0;
  std::uint32_t framesBeforePress_ = 0;
  bool pressInAfterword_ = false;
  // What the input had counted before the coming frame, to see a press begin.
  std::uint32_t pointerPresses_ = 0;
  std::array<std::uint32_t, 3> confirmPresses_{};
  bool pressNoted_ = false;
};

}  // namespace ravelmoor
