/*
 * Fills the pause labels from the GameManager and the current run each time the screen is enabled,
 * and handles leaving for the main menu. Each label is optional and is filled on its own, so an
 * unset one does not hold up the others. Nothing here banks the run's cash or compares its score.
 */
#include "screens/PauseScreen.h"

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayedPlace.h"
#include "persistence/SaveLoad.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "screens/BankDisplay.h"
#include "screens/SceneManagement.h"

namespace ravelmoor {

void PauseScreen::OnEnable() {
  const GameManager* game = GameManager::instance.Get();
  if (!game) {
    GetLog().WarningOnce("PauseScreen.game", "PauseScreen: no GameManager; the labels keep their scene text");
    return;
  }
  if (Text* label = bankText.Get()) label->text = BankDisplay(game->totalCurrency) + "$";
  // Without a LevelManager the time label keeps its text and the rest is still filled.
  if (Text* label = scoreText.Get(); label && LevelManager::Instance) {
    label->text = GameManager::TimeDisplayUpdate(LevelManager::Instance->score);
  }
  if (Text* label = envnameText.Get()) {
    const EnviornmentData* catalogue = game->envData;
    const int index = game->selectedEnv;
    const Environments* played =
        catalogue ? PlayedPlace::OfScene(*catalogue, GetWorld().ActiveSceneName(), index) : nullptr;
    // The place found for the active scene wins; the selected index is used directly only when
    // there is none.
    if (played) {
      label->text = played->enviornmentName;
    } else if (catalogue && index >= 0 && index < static_cast<int>(catalogue->enviornments.size())) {
      // The test for a negative index has to come before this cast, which would turn -1 into a
      // huge position. With 3 environments, 0 to 2 pass.
      label->text = catalogue->enviornments[static_cast<std::size_t>(index)].enviornmentName;
    } else {
      GetLog().WarningOnce("PauseScreen.env",
                           "PauseScreen: selectedEnv " + std::to_string(index) +
                               " is not in the environment catalogue; the name keeps its scene text");
    }
  }
}

void PauseScreen::BackToMainMenu() {
  // Without a SceneManagement the method stops here, before the time scale and the save, so the
  // run stays paused as it was.
  if (SceneManagement* flow = SceneManagement::Instance.Get()) {
    flow->LoadCustomScene("MainMenu");
  } else {
    GetLog().Error("PauseScreen: no SceneManagement in " + GetWorld().ActiveSceneName() +
                   "; cannot leave for the main menu");
    return;
  }
  // The flag stays as it is: the menu control's binding clears it with GameManager.ResumeGame.
  if (GameManager* game = GameManager::instance.Get()) game->ResumeTimeScale();
  if (SaveLoad* save = SaveLoad::instance.Get()) save->Save();
}

void PauseScreen::Describe(TypeBuilder<PauseScreen>& type) {
  type.Field("bankText", &PauseScreen::bankText)
      .Field("scoreText", &PauseScreen::scoreText)
      .Field("envnameText", &PauseScreen::envnameText);
  type.Method("BackToMainMenu", &PauseScreen::BackToMainMenu)
      .Method("Show", &PauseScreen::Show)
      .Method("Hide", &PauseScreen::Hide);
}

}  // namespace ravelmoor
