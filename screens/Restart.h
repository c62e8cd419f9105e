#pragma once

#include "platform/core/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Plays the active run scene again, 1 s of game time after the press, saving what the run
// changed so far. Neither way banks the run's cash or offers its score: a run abandoned so earns
// nothing.
class Restart : public Component {
 public:
  // With the click sound.
  void RestartMethod();
  // From the pause screen, silent; the scene that follows runs at the normal time scale.
  void PauseScreenRestart() { Invoke("PauseScreenRestartDelay", 1); }
  void RestartDelay();
  void PauseScreenRestartDelay();

  static void Describe(TypeBuilder<Restart>& type);

 private:
  void ReloadRunScene();
};

}  // namespace ravelmoor
