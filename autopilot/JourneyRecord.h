#pragma once

#include <string>
#include <vector>

#include "game/LevelManager.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

class Engine;

// What the player's journey went through since launch, for the run report: the runs started
// (each new run manager is one), the scenes in the order they were loaded, and the cash and
// score of every run whose cash the game-over screen banked.
class JourneyRecord {
 public:
  // Looks at the world after a frame (and once after the first scene's load).
  void AfterFrame(Engine& engine);
  // A replay of the run on screen was watched and the game came back to where it was: the run
  // manager now on screen is the replay's copy of the same run, not a new one.
  void ResumeAfterPlayback() { run_.Reset(LevelManager::Instance.Get()); }
  // Adds "runs", "scenesVisited", "runCash" and "runScore" to the report's state. The record
  // must outlive the engine.
  void AddFigures(Engine& engine);

 private:
  struct RunResult {
    double cash = 0;
    double score = 0;
    bool banked = false;
  };

  int runs_ = 0;
  int scenesSeen_ = 0;
  std::vector<std::string> scenes_;
  std::vector<RunResult> banked_;  // the runs that are over, banked
  Ref<LevelManager> run_;
  RunResult current_;  // the run in play, as of the last frame
};

}  // namespace ravelmoor
