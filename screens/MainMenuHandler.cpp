/*
 * Prepares the main menu in one pass: music first, then what depends on the GameManager. Missing
 * music only brings a warning and the rest goes on, while a missing GameManager ends the start-up,
 * since both the best score and the policy flag are read from it.
 */
#include "screens/MainMenuHandler.h"

#include "audio/MusicController.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"

namespace ravelmoor {

void MainMenuHandler::Start() {
  if (MusicController::Instance) {
    MusicController::Instance->SettingMusic();
  } else {
    GetLog().WarningOnce("MainMenuHandler.music", "MainMenuHandler: no MusicController; the menu stays silent");
  }
  GameManager* game = GameManager::instance.Get();
  if (!game) {
    GetLog().Error("MainMenuHandler: no GameManager in the application; include the application objects in " +
                   GetWorld().ActiveSceneName());
    return;
  }
  if (Text* label = highestScoreText.Get()) {
    label->text = "Highest Score : " + GameManager::TimeDisplayUpdate(game->highestScore);
  }
  // This only ever opens the screen; once the policy is accepted, the screen keeps the state the
  // scene gave it.
  if (GameObject* screen = privacyPolicyScreen.Get(); screen && !game->policyAccepted) screen->SetActive(true);
}

void MainMenuHandler::OpenURL(const std::string& URL) { GetEngine().GetApp().OpenUrl(URL); }

void MainMenuHandler::Describe(TypeBuilder<MainMenuHandler>& type) {
  type.Field("privacyPolicyScreen", &MainMenuHandler::privacyPolicyScreen)
      .Field("highestScoreText", &MainMenuHandler::highestScoreText);
  type.Method("OpenURL", &MainMenuHandler::OpenURL);
}

}  // namespace ravelmoor
