#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"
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

 private:
  void Begin();
  void End(const ReplayFigures& final);
  void Keep(std::shared_ptr<const Replay> replay);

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
  std::shared_ptr<const Replay> lastRun_;
};

}  // namespace ravelmoor
