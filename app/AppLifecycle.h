#pragma once

#include "platform/input/LifecycleEvent.h"

namespace ravelmoor {

class Engine;
class RunRecorder;

// What the game does when the system takes the application away and gives it back. Going to
// the background, or losing the focus during a run, saves, pauses the run as the HUD's pause
// control does (a press the recorder keeps, so a replay pauses at the same frame) and pauses the
// sound; coming back resumes the sound and leaves the pause screen up for the player. Low
// memory frees what can be made again.
class AppLifecycle {
 public:
  // `replayOnScreen`: a replay plays as it was recorded, so it is not paused.
  void Handle(LifecycleEvent event, Engine& engine, RunRecorder* recorder, bool replayOnScreen);

 private:
  void Leave(Engine& engine, RunRecorder* recorder, bool replayOnScreen, bool pauseSound);

  bool soundPausedHere_ = false;
};

}  // namespace ravelmoor
