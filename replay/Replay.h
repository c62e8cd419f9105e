#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/maths/Random.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

// What a run began from, besides its scene's content: the clock and the random numbers as they
// stood, and the progress in memory (the save record's bytes and the choices a save leaves out).
struct ReplayStart {
  GameClock::State clock;
  Random::State random;
  std::vector<std::uint8_t> saveRecord;  // empty when the run had no save component
  bool paused = false;
  std::int32_t gameDifficulty = 0;
  std::int32_t selectedCar = 0;
  std::int32_t selectedEnv = 0;
};

// The run's figures that a playback must end with.
struct ReplayFigures {
  float score = 0;
  std::int32_t cash = 0;
  float heat = 0;
  std::int32_t policeInPlay = 0;
  std::int32_t policeSpawned = 0;
  std::int32_t policeWrecked = 0;
  bool dead = false;

  bool operator==(const ReplayFigures&) const = default;
};

// The state hash after a frame: once a recorded second, and after the last frame.
struct ReplayCheckpoint {
  std::uint32_t frame = 0;  // counted from the run's first frame
  std::uint64_t hash = 0;
};

// One recorded run: what drives it and what it must come to.
struct Replay {
  std::string gameVersion;
  std::string scene;
  std::uint64_t seed = 0;
  std::uint64_t contentHash = 0;
  std::int64_t recordedAt = 0;  // seconds since 1970, UTC
  ReplayStart start;
  std::uint32_t frameCount = 0;
  std::vector<std::uint8_t> frames;  // the frames' times and input, delta-coded (InputFrameEncoder)
  std::vector<ReplayCheckpoint> checkpoints;
  ReplayFigures final;
};

}  // namespace ravelmoor
