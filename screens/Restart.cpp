/*
 * Starts the active scene again after a delayed call. Each way in has its own delay method, and
 * both of these end in ReloadRunScene, which loads and saves. The way from the pause screen
 * restores the time scale as well.
 */
#include "screens/Restart.h"

#include "audio/MusicController.h"
#include "game/GameManager.h"
#include "persistence/SaveLoad.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace ravelmoor {

void Restart::RestartMethod() {
  Invoke("RestartDelay", 1);
  // The restart is already scheduled here, so a missing click source costs only the sound.
  AudioSource* click = MusicController::Instance ? MusicController::Instance->buttonClick.Get() : nullptr;
  if (click) {
    click->Play();
  } else {
    GetLog().WarningOnce("Restart.click",
                         "Restart: no MusicController with a buttonClick source; the restart is silent");
  }
}

void Restart::RestartDelay() { ReloadRunScene(); }

void Restart::PauseScreenRestartDelay() {
  ReloadRunScene();
  if (GameManager::instance) GameManager::instance->ResumeTimeScale();
}

void Restart::ReloadRunScene() {
  GetWorld().LoadScene(GetWorld().ActiveSceneName());
  // The scene's game-state copy reads the save file back; what the run changed must be in it.
  if (SaveLoad* save = SaveLoad::instance.Get()) {
    save->Save();
  } else {
    GetLog().WarningOnce("Restart.save", "Restart: no SaveLoad in the application; the run's progress is not saved");
  }
}

void Restart::Describe(TypeBuilder<Restart>& type) {
  // Invoke is given two of these names as text, so a rename must change both places.
  type.Method("RestartMethod", &Restart::RestartMethod)
      .Method("PauseScreenRestart", &Restart::PauseScreenRestart)
      .Method("RestartDelay", &Restart::RestartDelay)
      .Method("PauseScreenRestartDelay", &Restart::PauseScreenRestartDelay);
}

}  // namespace ravelmoor
