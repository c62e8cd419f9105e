/*
 * Advances scaled and unscaled time by one frame and turns the scaled part into fixed physics
 * steps, carrying the remainder over.
 */
#include "platform/time/GameClock.h"

#include <algorithm>

namespace ravelmoor {

void GameClock::BeginFrame(double unscaledSeconds) {
  // A frame of 0.5 s counts as a third of a second, a negative one as 0.
  unscaledDeltaTime_ = std::clamp(unscaledSeconds, 0.0, kMaximumDeltaTime);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  physicsAccumulator_ += deltaTime_;
}

void GameClock::Restore(const State& state) {
  time_ = state.time;
  unscaledTime_ = state.unscaledTime;
  physicsAccumulator_ = state.physicsAccumulator;
  SetTimeScale(state.timeScale);
  SetTargetFrameRate(state.targetFrameRate);
  frameCount_ = state.frameCount;
  physicsStepCount_ = state.physicsStepCount;
}

int GameClock::TakePhysicsSteps() {
  // The tolerance lets a frame of exactly n steps run n, despite rounding in the accumulator.
  constexpr double kTolerance = 1e-9;
  int steps = 0;
  // With 0.05 s accumulated, two steps run and 0.01 s waits for later frames.
  while (physicsAccumulator_ + kTolerance >= kFixedDeltaTime) {
    physicsAccumulator_ -= kFixedDeltaTime;
    ++steps;
  }
  // The tolerance can leave a tiny negative remainder.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
  return steps;
}

}  // namespace ravelmoor
