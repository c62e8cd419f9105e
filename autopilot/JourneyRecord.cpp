/*
 * Compares the world with what the last call saw to notice a loaded scene or a changed run
 * manager, then copies the current run's cash and score. AddFigures registers a callback that
 * reads those copies, so they are only as fresh as the last AfterFrame.
 */
#include "autopilot/JourneyRecord.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateReport.h"
#include "platform/core/World.h"
#include "screens/GameOverScreen.h"

namespace ravelmoor {

void JourneyRecord::AfterFrame(Engine& engine) {
  const World& world = engine.GetWorld();
  // Compares the load count, not the name, so reloading the same scene adds another entry.
  if (world.ScenesLoaded() != scenesSeen_) {
    scenesSeen_ = world.ScenesLoaded();
    scenes_.push_back(world.ActiveSceneName());
  }
  LevelManager* current = LevelManager::Instance.Get();
  if (current != run_.Get()) {
    // Must come before the reset: last frame's copy is all that is kept of the old run, and an
    // unbanked one is dropped.
    if (current_.banked) banked_.push_back(current_);
    current_ = {};
    run_.Reset(current);
    if (current) ++runs_;
  }
  if (!current) return;
  current_.cash = current->cash;
  current_.score = current->score;
  const GameObject* screen = current->gameOverScreen.Get();
  const GameOverScreen* gameOver = screen ? screen->GetComponent<GameOverScreen>() : nullptr;
  current_.banked = gameOver && gameOver->CashAdded();
}

void JourneyRecord::AddFigures(Engine& engine) {
  engine.AddStateProvider([this](StateReport& state) {
    state.Set("runs", runs_);
    state.Set("scenesVisited", scenes_);
    std::vector<double> cash, score;
    for (const RunResult& run : banked_) {
      cash.push_back(run.cash);
      score.push_back(run.score);
    }
    if (current_.banked) {
      cash.push_back(current_.cash);
      score.push_back(current_.score);
    }
    state.Set("runCash", std::move(cash));
    state.Set("runScore", std::move(score));
  });
}

}  // namespace ravelmoor
