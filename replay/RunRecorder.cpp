/*
 * Turns the frames of a run into encoded input bytes plus state checkpoints, and packs them into
 * one Replay when the run ends. BeforeFrame and AfterFrame work as a pair: the first begins a run
 * when a new LevelManager appears, appends the coming frame and counts it; the second looks at
 * what the frame did and may take it back. Every ending goes through End, which hands the buffers
 * over and calls Keep. After a game over the same encoder carries on into afterword_, so those
 * frames make sense only as a continuation of the run's.
 */
#include "replay/RunRecorder.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "persistence/SaveDataCodec.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/maths/Random.h"
#include "platform/threads/MainThreadQueue.h"
#include "platform/threads/WorkerThread.h"
#include "platform/time/GameClock.h"
#include "replay/ContentHash.h"
#include "replay/ReplayFile.h"
#include "replay/RunState.h"

namespace ravelmoor {

RunRecorder::RunRecorder(Engine& engine, WorkerThread& worker, std::optional<ReplayLibrary> library, std::uint64_t seed,
                         std::string gameVersion)
    : engine_(engine),
      worker_(worker),
      library_(std::move(library)),
      seed_(seed),
      gameVersion_(std::move(gameVersion)) {}

namespace {

// The keys that press a focused button.
constexpr std::array<std::string_view, 3> kConfirmKeys = {"Return", "Keypad Enter", "ControllerA"};

}  // namespace

// A name the encoder cannot take only sets encodeFailed_ here; BeforeFrame reads it and ends the
// recording. pressNoted_ lets PressBegins see a press made by name without asking the input.
void RunRecorder::NotePress(std::string_view name) {
  if (!encoder_.NotePress(name)) encodeFailed_ = true;
  pressNoted_ = true;
}

void RunRecorder::Begin() {
  LevelManager* run = LevelManager::Instance.Get();
  run_.Reset(run);
  auto replay = std::make_shared<Replay>();
  replay->gameVersion = gameVersion_;
  replay->scene = engine_.GetWorld().ActiveSceneName();
  replay->seed = seed_;
  // The hash is worked out again only when the scene's name changes, so restarting the same scene
  // reuses it and does not notice content changed on disk in between.
  if (hashedScene_ != replay->scene) {
    hashedScene_ = replay->scene;
    contentHash_ = ContentHash::Of(engine_.GetContent().ContentDir(), replay->scene);
  }
  replay->contentHash = contentHash_;
  replay->recordedAt = static_cast<std::int64_t>(std::time(nullptr));
  // Begin runs inside BeforeFrame, so the clock and the random numbers are taken before the run's
  // first frame has moved either.
  replay->start.clock = engine_.GetClock().Capture();
  replay->start.random = engine_.GetRandom().Capture();
  // Without a GameManager this stays infinite, and no score compares greater, so such a run is
  // never marked as the best.
  bestScoreBefore_ = std::numeric_limits<float>::infinity();
  if (const GameManager* game = GameManager::instance.Get()) {
    if (const SaveLoad* save = SaveLoad::instance.Get()) {
      replay->start.saveRecord = SaveDataCodec::Encode(save->MakeRecord(*game));
    }
    bestScoreBefore_ = game->highestScore;
    replay->start.paused = game->paused;
    replay->start.gameDifficulty = static_cast<std::int32_t>(game->gameDifficulty);
    replay->start.selectedCar = game->selectedCar;
    replay->start.selectedEnv = game->selectedEnv;
  }
  // End moved the last run's frames and checkpoints into its Replay, so their capacity has to be
  // reserved anew for each run.
  frames_.clear();
  frames_.reserve(kReservedFrameBytes);
  checkpoints_.clear();
  checkpoints_.reserve(kReservedCheckpoints);
  encoder_.Reset();
  afterword_.clear();
  afterword_.reserve(kReservedAfterwordBytes);
  afterwordFrames_ = 0;
  afterwordOpen_ = false;
  bytesBeforePress_ = 0;
  framesBeforePress_ = 0;
  pressInAfterword_ = false;
  lastSecond_ = 0;
  encodeFailed_ = false;
  recording_ = std::move(replay);
}

bool RunRecorder::PressBegins() const {
  const Input& input = engine_.GetInput();
  if (pressNoted_ || input.PointerPressCount() != pointerPresses_) return true;
  for (std::size_t i = 0; i < kConfirmKeys.size(); ++i) {
    if (input.KeyPressCount(kConfirmKeys[i]) != confirmPresses_[i]) return true;
  }
  return false;
}

void RunRecorder::BeforeFrame(double seconds) {
  if (!recording_) {
    LevelManager* run = LevelManager::Instance.Get();
    if (!run) afterwordOpen_ = false;
    // run_ still names the manager of the run that ended. While that one is in the scene no second
    // recording begins, even when the first was cut short by a limit.
    if (!run || run == run_.Get()) {
      if (afterwordOpen_) RecordAfterword(seconds);
      return;
    }
    Begin();
  }
  // A replay longer than a reader takes would be kept for nothing.
  const double elapsed = engine_.GetClock().UnscaledTime() - recording_->start.clock.unscaledTime;
  // The coming frame counts for at most kMaximumDeltaTime: a hitch of several seconds adds only
  // that much to the sum.
  if (recording_->frameCount == ReplayFile::kMaxFrames ||
      elapsed + std::clamp(seconds, 0.0, GameClock::kMaximumDeltaTime) > ReplayFile::kMaxRunSeconds) {
    engine_.GetLog().Warning(
        "this run is not recorded further: it is longer than a replay may be; the replay ends here");
    End(lastFigures_);
    return;
  }
  frameStart_ = frames_.size();
  ByteWriter out(frames_);
  if (encodeFailed_ || !encoder_.Encode(seconds, engine_.GetInput(), out)) {
    engine_.GetLog().Warning(
        "this run is not recorded further: its input names more keys and buttons than a "
        "replay keeps; the replay ends here");
    // Drops whatever the failed frame had already written. frameCount has not been raised yet, so
    // bytes and count agree again.
    frames_.resize(frameStart_);
    End(lastFigures_);
    return;
  }
  ++recording_->frameCount;
}

void RunRecorder::NoteInputCounts() {
  const Input& input = engine_.GetInput();
  pointerPresses_ = input.PointerPressCount();
  for (std::size_t i = 0; i < kConfirmKeys.size(); ++i) confirmPresses_[i] = input.KeyPressCount(kConfirmKeys[i]);
  pressNoted_ = false;
}

// Notes where the latest press began before its frame is added. With 290 frames kept when a press
// begins, framesBeforePress_ becomes 290 and frames 0 to 289 are what LastRunAfterword gives out.
// A later press moves the mark on.
void RunRecorder::RecordAfterword(double seconds) {
  if (PressBegins()) {
    bytesBeforePress_ = afterword_.size();
    framesBeforePress_ = afterwordFrames_;
    pressInAfterword_ = true;
  }
  const std::size_t start = afterword_.size();
  ByteWriter out(afterword_);
  // Full, the afterword ends: it must not grow the buffer a frame reserved.
  if (!encoder_.Encode(seconds, engine_.GetInput(), out) || afterword_.size() > kReservedAfterwordBytes) {
    // Cut back to whole frames, so that afterword_ still matches afterwordFrames_.
    afterword_.resize(start);
    afterwordOpen_ = false;
    return;
  }
  ++afterwordFrames_;
  NoteInputCounts();
}

// The spans point into afterword_ itself and hold only until that buffer next changes.
RunRecorder::Afterword RunRecorder::LastRunAfterword() const {
  const LevelManager* run = LevelManager::Instance.Get();
  if (recording_ || !lastRun_ || !run || run != run_.Get() || afterwordFrames_ == 0) return {};
  // No press began since the run ended: every frame up to now.
  if (!pressInAfterword_) return {afterword_, afterwordFrames_};
  return {std::span(afterword_).first(bytesBeforePress_), framesBeforePress_};
}

// run_ must be set first: LastRunAfterword gives nothing when the manager on screen is not run_.
// The afterword is then trimmed to the part that was played, so asking for the replay again plays
// the same frames.
void RunRecorder::ResumeAfterPlayback() {
  run_.Reset(LevelManager::Instance.Get());
  const Afterword played = LastRunAfterword();
  afterword_.resize(played.frames.size());
  afterwordFrames_ = played.frameCount;
  bytesBeforePress_ = afterword_.size();
  framesBeforePress_ = afterwordFrames_;
  pressInAfterword_ = false;
  afterwordOpen_ = false;
}

void RunRecorder::AfterFrame() {
  if (!recording_) return;
  LevelManager* run = LevelManager::Instance.Get();
  if (!run || run != run_.Get()) {
    // The scene was left at the end of this frame: the replay ends with the frame before.
    frames_.resize(frameStart_);
    --recording_->frameCount;
    while (!checkpoints_.empty() && checkpoints_.back().frame >= recording_->frameCount) checkpoints_.pop_back();
    End(lastFigures_);
    return;
  }
  const std::uint32_t frame = recording_->frameCount - 1;
  const double elapsed = engine_.GetClock().UnscaledTime() - recording_->start.clock.unscaledTime;
  // The tolerance lets a time that rounding left just under a whole second count as that second. A
  // jump from 1.9 to 4.1 seconds gives one checkpoint, not three, and lastSecond_ becomes 4.
  const auto second = static_cast<std::int64_t>(std::floor(elapsed + GameClock::kTimeTolerance));
  const GameObject* gameOverScreen = run->gameOverScreen.Get();
  const bool gameOver = gameOverScreen && gameOverScreen->IsActiveSelf();
  // The game-over frame gets a checkpoint even within a second that already has one, so the run's
  // final state is covered.
  if (second > lastSecond_ || gameOver) {
    lastSecond_ = second;
    checkpoints_.push_back({frame, RunState::Hash(engine_)});
  }
  lastFigures_ = RunState::Figures();
  if (gameOver) {
    // The screen compares the score just so: a run left any other way never becomes the best.
    End(lastFigures_, lastFigures_.score > bestScoreBefore_);
    afterwordOpen_ = true;
    NoteInputCounts();  // the input of the run's last frame: a press in the afterword is a change from it
  }
}

void RunRecorder::Finish() {
  if (!recording_ || recording_->frameCount == 0) return;
  const std::uint32_t frame = recording_->frameCount - 1;
  // The last frame may already have its checkpoint from AfterFrame; a second for the same frame is
  // not added.
  if (checkpoints_.empty() || checkpoints_.back().frame != frame)
    checkpoints_.push_back({frame, RunState::Hash(engine_)});
  End(RunState::Figures());
}

void RunRecorder::End(const ReplayFigures& final, bool newBest) {
  std::shared_ptr<Replay> replay = std::move(recording_);
  recording_.reset();
  // A run without a whole frame is dropped and lastRun_ keeps the run before it. This also covers
  // lastFigures_, which Begin does not reset: it can be out of date only while no frame has been
  // completed.
  if (replay->frameCount == 0) return;
  replay->final = final;
  replay->frames = std::move(frames_);
  replay->checkpoints = std::move(checkpoints_);
  frames_ = {};
  checkpoints_ = {};
  Keep(std::move(replay), newBest);
}

void RunRecorder::Keep(std::shared_ptr<const Replay> replay, bool newBest) {
  lastRun_ = replay;
  if (!library_) return;
  // Written on the worker; what came of it is logged on the main thread at the next frame.
  worker_.Post([library = *library_, replay, newBest, &engine = engine_] {
    ReplayLibrary::StoreResult stored = library.Store(*replay, newBest);
    engine.GetMainThreadQueue().Post([&engine, stored = std::move(stored)] {
      Log& log = engine.GetLog();
      for (const std::string& warning : stored.warnings) log.Warning("replays: " + warning);
      if (!stored.error.empty()) {
        log.Error("the run's replay was not kept: " + stored.error);
      } else {
        log.Info("the run's replay is kept in " + stored.file.string() + (stored.best ? " (the best run)" : ""));
      }
    });
  });
}

}  // namespace ravelmoor
