/*
 * Answers what the visit's steps ask of the engine: whether the main menu is the active scene, and
 * the unscaled time.
 */
#include "app/JourneyMenuServices.h"

#include "platform/Engine.h"
#include "platform/GameClock.h"
#include "platform/World.h"

namespace ravelmoor {

bool JourneyMenuServices::InMenu(Engine& engine) { return engine.GetWorld().ActiveSceneName() == "MainMenu"; }

double JourneyMenuServices::Now(Engine& engine) { return engine.GetClock().UnscaledTime(); }

}  // namespace ravelmoor
