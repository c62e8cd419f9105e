#include "screens/Restart.h"

#include "audio/MusicController.h"
#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace ravelmoor {

void Restart::RestartMethod() {
  Invoke("RestartDelay", 1);
  AudioSource* click = MusicController::Instance ? MusicController::Instance->buttonClick.Get() : nullptr;
  if (click) {
    click->Play();
  } else {
    GetLog().WarningOnce("Restart.click",
                         "Restart: no MusicController with a buttonClick source; the restart is silent");
  }
}

void Restart::RestartDelay() { GetWorld().LoadScene(GetWorld().ActiveSceneName()); }

void Restart::PauseScreenRestartDelay() {
  GetWorld().LoadScene(GetWorld().ActiveSceneName());
  if (GameManager::instance) GameManager::instance->ResumeTimeScale();
}

void Restart::Describe(TypeBuilder<Restart>& type) {
  type.Method("RestartMethod", &Restart::RestartMethod)
      .Method("PauseScreenRestart", &Restart::PauseScreenRestart)
      .Method("RestartDelay", &Restart::RestartDelay)
      .Method("PauseScreenRestartDelay", &Restart::PauseScreenRestartDelay);
}

}  // namespace ravelmoor
