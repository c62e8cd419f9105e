/*
 * Drives an engine through a recorded run and checks that it comes out the same. Begin turns down
 * content that would not build the recorded scene and puts the engine in the run's starting state;
 * it has to succeed before the first StepFrame. Each StepFrame hands one decoded frame's input and
 * time to the engine, then Check compares state hashes and, on the run's last frame, Conclude the
 * final figures. Both write into outcome_, from which Summary makes its line.
 */
#include "replay/ReplayPlayer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "game/GameDifficulty.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/QuotedText.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/input/ScriptedInput.h"
#include "platform/maths/Random.h"
#include "platform/time/GameClock.h"
#include "replay/ContentHash.h"
#include "replay/EarlierContent.h"
#include "replay/PlaybackMode.h"
#include "replay/RunState.h"

namespace ravelmoor {
namespace {

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

std::string Figures(const ReplayFigures& f) {
  char text[160];
  std::snprintf(text, sizeof text, "score %.2f, cash %d, heat %.2f, police in play %d, spawned %d, wrecked %d%s",
                static_cast<double>(f.score), f.cash, static_cast<double>(f.heat), f.policeInPlay, f.policeSpawned,
                f.policeWrecked, f.dead ? ", dead" : "");
  return text;
}

}  // namespace

// decoder_ is built from the member replay_, as the parameter has been moved from by then; this
// needs replay_ declared before it. A second decoder sums the length, so decoder_ stays at the
// first frame.
ReplayPlayer::ReplayPlayer(std::shared_ptr<const Replay> replay, std::string name)
    : replay_(std::move(replay)), name_(std::move(name)), decoder_(replay_->frames, replay_->frameCount) {
  // As the clock counts it: a frame counts at most its longest.
  InputFrameDecoder frames(replay_->frames, replay_->frameCount);
  while (frames.Next()) totalSeconds_ += std::clamp(frames.Seconds(), 0.0, GameClock::kMaximumDeltaTime);
}

std::string ReplayPlayer::Begin(Engine& engine) {
  const Replay& replay = *replay_;
  ContentStore& content = engine.GetContent();
  if (!content.HasScene(replay.scene)) {
    return name_ + ": the run scene " + QuotedText(replay.scene) + " is not in the installed content";
  }
  const std::uint64_t installed = ContentHash::Of(content.ContentDir(), replay.scene);
  if (installed != replay.contentHash) {
    // A different hash is not yet a refusal: EarlierContent can still vouch that the installed
    // content builds this scene the same.
    if (!EarlierContent::BuildsTheSame(content, replay.scene, replay.contentHash)) {
      return name_ + ": recorded with other content than is installed (content hash " + Hex(replay.contentHash) +
             ", installed " + Hex(installed) + "), so it cannot play back as it ran; nothing was played";
    }
    engine.GetLog().Info(name_ + ": recorded on earlier content (content hash " + Hex(replay.contentHash) +
                         ") that builds " + QuotedText(replay.scene) + " as the installed content does");
  }
  // The content checks above return before the engine is changed. From here on a failure leaves
  // playback mode on for the caller to end, as ReplayViewer::Begin does.
  PlaybackMode::Begin(engine, replay.start.saveRecord);
  // The clock first: whatever wakes with the scene sees the time the run began at.
  engine.GetClock().Restore(replay.start.clock);
  if (!engine.GetWorld().LoadSceneNow(replay.scene))
    return name_ + ": the run scene " + QuotedText(replay.scene) + " does not load";
  if (GameManager* game = GameManager::instance.Get()) {
    game->paused = replay.start.paused;
    game->gameDifficulty = static_cast<GameDifficulty>(replay.start.gameDifficulty);
    game->selectedCar = replay.start.selectedCar;
    game->selectedEnv = replay.start.selectedEnv;
  }
  // Last: the scene's waking drew from the numbers before the recorded run did.
  engine.GetRandom().Restore(replay.start.random);
  return {};
}

double ReplayPlayer::Seconds(Engine& engine) const {
  return engine.GetClock().UnscaledTime() - replay_->start.clock.unscaledTime;
}

void ReplayPlayer::StepFrame(Engine& engine) {
  if (!decoder_.Next()) return;
  decoder_.ApplyTo(engine.GetInput());
  // Presses go in after the frame's input state and before the frame runs, so this frame is the
  // one that sees them.
  for (const std::string& name : decoder_.Presses()) {
    ScriptedInputEvent press;
    press.kind = ScriptedInputEvent::Kind::Press;
    press.name = name;
    ScriptedInput::Deliver(press, engine);
  }
  engine.RunFrame(decoder_.Seconds());
  const std::uint32_t frames = decoder_.FramesDecoded();
  if (frames > replay_->frameCount) return;  // after the run: nothing to compare
  outcome_.frames = frames;
  // Decoded frames count from 1 and checkpoint frames from 0, so the first frame is checked as
  // frame 0.
  Check(engine, frames - 1);
  if (AtRunEnd()) Conclude(engine);
}

// Clamped as in the constructor, so the times charged to the pace add up to TotalSeconds.
double ReplayPlayer::FrameSeconds() const { return std::clamp(decoder_.Seconds(), 0.0, GameClock::kMaximumDeltaTime); }

void ReplayPlayer::FinishNow(Engine& engine, std::span<const std::uint8_t> afterword, std::uint32_t afterwordFrames) {
  while (!Finished()) StepFrame(engine);
  // The afterword continues from the run's last frame, so it is left out when decoding stopped
  // short of that. Once afterword frames are decoded the count no longer matches, and a second
  // call does not append them again.
  if (afterwordFrames == 0 || decoder_.FramesDecoded() != replay_->frameCount) return;
  decoder_.Continue(afterword, afterwordFrames);
  while (!Finished()) StepFrame(engine);
}

// Needs the checkpoints in rising frame order, as nextCheckpoint_ only moves forward. With
// checkpoints at frames 59 and 119, frames 60 to 118 return without hashing the state.
void ReplayPlayer::Check(Engine& engine, std::uint32_t frame) {
  const std::vector<ReplayCheckpoint>& checkpoints = replay_->checkpoints;
  while (nextCheckpoint_ < checkpoints.size() && checkpoints[nextCheckpoint_].frame < frame) ++nextCheckpoint_;
  if (nextCheckpoint_ == checkpoints.size() || checkpoints[nextCheckpoint_].frame != frame) return;
  const std::uint64_t recorded = checkpoints[nextCheckpoint_++].hash;
  const std::uint64_t played = RunState::Hash(engine);
  ++outcome_.checked;
  // Later differences still count as checked, but only the first is kept and logged.
  if (played == recorded || outcome_.firstDivergence) return;
  outcome_.firstDivergence = Seconds(engine);
  outcome_.divergentFrame = frame;
  char where[96];
  std::snprintf(where, sizeof where, "second %.2f (frame %u)", *outcome_.firstDivergence, frame + 1);
  engine.GetLog().Warning("replay " + name_ + ": the run diverges from the recording at " + where + ": state hash " +
                          Hex(played) + ", recorded " + Hex(recorded) + "; playing on");
}

void ReplayPlayer::Conclude(Engine& engine) {
  outcome_.figures = RunState::Figures();
  outcome_.figuresMatch = outcome_.figures == replay_->final;
  if (!outcome_.figuresMatch) {
    engine.GetLog().Warning("replay " + name_ + ": the run ends with " + Figures(outcome_.figures) +
                            ", the recording with " + Figures(replay_->final));
  }
}

std::string ReplayPlayer::Summary() const {
  const std::string head = "replay " + name_ + ": " + std::to_string(outcome_.frames) + " frames, " +
                           std::to_string(outcome_.checked) + " state hashes checked: ";
  // Tested first because figuresMatch stays false until Conclude has run, which would read as a
  // difference in a run merely stopped early.
  if (!AtRunEnd()) return head + std::string("stopped before the end");
  if (outcome_.Reproduced()) return head + std::string("reproduced exactly; ") + Figures(outcome_.figures);
  std::string text = head;
  if (outcome_.firstDivergence) {
    char at[64];
    std::snprintf(at, sizeof at, "diverged from second %.2f", *outcome_.firstDivergence);
    text += at;
  } else {
    text += "every state hash matches";
  }
  text += outcome_.figuresMatch ? "; the final figures match" : "; the final figures differ";
  return text;
}

}  // namespace ravelmoor
