#include "screens/SplashScreen.h"

#include "audio/MusicController.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

void SplashScreen::Start() {
  StartRoutine("Begin");
  GetClock().SetTargetFrameRate(60);
}

Routine SplashScreen::Begin() {
  if (AudioSource* sound = introSound.Get()) {
    sound->Play();
  } else {
    GetLog().WarningOnce("SplashScreen.introSound", "SplashScreen on " + Object().Path() + ": introSound is not set");
  }
  // The music controller starts the run track in any scene but the menu; the jingle plays alone.
  if (MusicController::Instance) {
    if (AudioSource* music = MusicController::Instance->gameMusic.Get()) music->Stop();
  }
  co_await WaitSeconds{3};
  GetWorld().LoadScene("MainMenu");
}

void SplashScreen::Describe(TypeBuilder<SplashScreen>& type) {
  type.Field("introSound", &SplashScreen::introSound);
  type.Routine("Begin", &SplashScreen::Begin);
}

}  // namespace ravelmoor
