/*
 * Answers what the header's Step template asks each frame: whether the menu is on, the time, and
 * whether the leaderboard is open, told by its back button.
 */
#include "autopilot/JourneyMenuServices.h"

#include "platform/Engine.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

bool JourneyMenuServices::InMenu(Engine& engine) { return engine.GetWorld().ActiveSceneName() == "MainMenu"; }

// Unscaled, so a changed game speed does not stretch the waits.
double JourneyMenuServices::Now(Engine& engine) { return engine.GetClock().UnscaledTime(); }

bool JourneyMenuServices::LeaderboardShown(Engine& engine) {
  return engine.GetWorld().FindActiveByName("LeaderboardBackButton") != nullptr;
}

}  // namespace ravelmoor
