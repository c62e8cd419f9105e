/*
 * Turns the system's lifecycle events into saving, pausing and sound changes. The leaving events
 * go through Leave, which notifies the world, presses the pause control if a live run is on screen
 * and pauses the sound if asked; the returning events undo the sound alone. soundPausedHere_ joins
 * the two halves: it records that the pause was made here, so coming back does not resume sound
 * that was already paused.
 */
#include "app/AppLifecycle.h"

#include <string>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"
#include "replay/RunRecorder.h"

namespace ravelmoor {

namespace {

// The HUD's pause control: pressing it is the one way a run pauses.
constexpr const char* kPauseControl = "PauseButton";

}  // namespace

void AppLifecycle::Handle(LifecycleEvent event, Engine& engine, RunRecorder* recorder, bool replayOnScreen) {
  engine.GetLog().Info("app: " + std::string(NameOf(event)));
  switch (event) {
    case LifecycleEvent::Background:
      Leave(engine, recorder, replayOnScreen, true);
      return;
    case LifecycleEvent::FocusLost:
      // A desktop player who looks at another window in the menus keeps the music.
      Leave(engine, recorder, replayOnScreen, LevelManager::Instance.Get() != nullptr);
      return;
    case LifecycleEvent::Foreground:
    case LifecycleEvent::FocusGained:
      if (soundPausedHere_) engine.GetAudio().SetPaused(false);
      soundPausedHere_ = false;
      return;
    case LifecycleEvent::LowMemory:
      engine.GetLog().Info("low memory: freed " + std::to_string(engine.GetAudio().DropRebuildable()) +
                           " sound buffers, made again when next played");
      return;
  }
}

void AppLifecycle::Leave(Engine& engine, RunRecorder* recorder, bool replayOnScreen, bool pauseSound) {
  engine.GetWorld().NotifyFocusLost();  // the game state saves
  const GameManager* game = GameManager::instance.Get();
  const bool runOnScreen = LevelManager::Instance.Get() && game && !game->paused && !game->dead;
  // The press is the last part of the condition, so a paused, dead or replayed run gets none, and
  // the recorder notes it only when the interface reports it as pressed.
  if (runOnScreen && !replayOnScreen && engine.GetUi().PressButton(kPauseControl) == UiSystem::PressResult::Pressed) {
    if (recorder) recorder->NotePress(kPauseControl);
  }
  // When two leaving events follow each other, the second finds the sound paused and leaves the
  // flag as the first set it.
  if (pauseSound && !engine.GetAudio().Paused()) {
    engine.GetAudio().SetPaused(true);
    soundPausedHere_ = true;
  }
}

}  // namespace ravelmoor
