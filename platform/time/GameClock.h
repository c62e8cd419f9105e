#pragma once

#include <cstdint>

namespace ravelmoor {

// Frame and physics time. Scaled time stands still at a time scale of 0, and with it the
// physics steps, delayed calls and routine waits.
class GameClock {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  // A longer frame (a hitch, a debugger stop) counts as this long, so the physics steps that
  // catch up are capped at 16 per frame.
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
  // Game time is a sum of frame times: a wait of 0.1 s ends after five frames of 0.02 s despite
  // rounding, because due times are compared with this much slack.
  static constexpr double kTimeTolerance = 1e-9;

  // The frame time, scaled; inside a physics step the physics step time.
  float DeltaTime() const {
    return inPhysicsStep_ ? static_cast<float>(kFixedDeltaTime) : static_cast<float>(deltaTime_);
  }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  float FixedDeltaTime() const { return static_cast<float>(kFixedDeltaTime); }
  // Scaled seconds since the engine started, at the current frame.
  double Time() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  std::uint64_t FrameCount() const { return frameCount_; }
  std::uint64_t PhysicsStepCount() const { return physicsStepCount_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 60; }

  // Everything the clock carries from frame to frame, so that a recorded run can start again
  // from the very moment it started (the physics steps fall on the same frames).
  struct State {
    double time = 0;
    double unscaledTime = 0;
    double physicsAccumulator = 0;
    float timeScale = 1;
    int targetFrameRate = 60;
    std::uint64_t frameCount = 0;
    std::uint64_t physicsStepCount = 0;
  };
  State Capture() const {
    return {time_, unscaledTime_, physicsAccumulator_, timeScale_, targetFrameRate_, frameCount_, physicsStepCount_};
  }
  void Restore(const State& state);

  // The engine's side: one frame of `unscaledSeconds`, and the physics steps it owes.
  void BeginFrame(double unscaledSeconds);
  // How many physics steps this frame runs, taken from the accumulated scaled time.
  int TakePhysicsSteps();
  void BeginPhysicsStep() { inPhysicsStep_ = true; }
  void EndPhysicsStep() {
    inPhysicsStep_ = false;
    ++physicsStepCount_;
  }
  void EndFrame() { ++frameCount_; }

 private:
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double physicsAccumulator_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = 60;
  std::uint64_t frameCount_ = 0;
  std::uint64_t physicsStepCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace ravelmoor
