/*
 * Sets the GameManager's pause flag from the HUD's two buttons, doing nothing when there is no
 * GameManager, and registers members of the HUD by name.
 */
#include "screens/CanvasHandler.h"

#include "game/GameManager.h"
#include "platform/TypeBuilder.h"

namespace ravelmoor {

void CanvasHandler::PauseButton() {
  if (GameManager::instance) GameManager::instance->paused = true;
}

void CanvasHandler::ResumeButton() {
  if (GameManager::instance) GameManager::instance->paused = false;
}

// The strings stand apart from the members, so renaming a member does not rename what is
// registered.
void CanvasHandler::Describe(TypeBuilder<CanvasHandler>& type) {
  type.Field("newsHeadline", &CanvasHandler::newsHeadline)
      .Field("pauseButton", &CanvasHandler::pauseButton)
      .Field("scoreDisplayer", &CanvasHandler::scoreDisplayer)
      .Field("newsChannelTab", &CanvasHandler::newsChannelTab);
  type.Method("CashPopAnimation", &CanvasHandler::CashPopAnimation)
      .Method("PauseButton", &CanvasHandler::PauseButton)
      .Method("ResumeButton", &CanvasHandler::ResumeButton);
}

}  // namespace ravelmoor
