/*
 * Forwards calls from a scene's controls to the application's GameManager and SaveLoad. Each call
 * looks its target up in the singleton slot and keeps no pointer, so it reaches whichever object
 * is registered at that moment. With an empty slot the call only logs a warning.
 */
#include "game/ApplicationLink.h"

#include "game/GameManager.h"
#include "persistence/SaveLoad.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

// Can return null, so callers test the result. The four game calls share this one warning key.
GameManager* ApplicationLink::Game() {
  GameManager* game = GameManager::instance.Get();
  if (!game) GetLog().WarningOnce("ApplicationLink.game", "ApplicationLink on " + Object().Path() + ": no GameManager");
  return game;
}

void ApplicationLink::StopTimeScale() {
  if (GameManager* game = Game()) game->StopTimeScale();
}

void ApplicationLink::ResumeTimeScale() {
  if (GameManager* game = Game()) game->ResumeTimeScale();
}

// Sets only the paused flag. The clock keeps running unless StopTimeScale is called as well.
void ApplicationLink::PauseGame() {
  if (GameManager* game = Game()) game->PauseGame();
}

void ApplicationLink::ResumeGame() {
  if (GameManager* game = Game()) game->ResumeGame();
}

void ApplicationLink::Save() {
  if (SaveLoad* save = SaveLoad::instance.Get()) {
    save->Save();
  } else {
    GetLog().WarningOnce("ApplicationLink.save",
                         "ApplicationLink on " + Object().Path() + ": no SaveLoad; nothing saved");
  }
}

void ApplicationLink::Describe(TypeBuilder<ApplicationLink>& type) {
  type.Method("StopTimeScale", &ApplicationLink::StopTimeScale)
      .Method("ResumeTimeScale", &ApplicationLink::ResumeTimeScale)
      .Method("PauseGame", &ApplicationLink::PauseGame)
      .Method("ResumeGame", &ApplicationLink::ResumeGame)
      .Method("Save", &ApplicationLink::Save);
}

}  // namespace ravelmoor
