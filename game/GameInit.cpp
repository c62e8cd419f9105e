/*
 * Shows the scene's confirmation window once GameManager has granted an advert reward. The reward
 * is already booked by then, so an unset window costs only the confirmation and leaves a warning.
 */
#include "game/GameInit.h"

#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void GameInit::RewardCompleted() {
  if (GameObject* window = rewardAdCompleteWindow.Get()) {
    window->SetActive(true);
  } else {
    GetLog().WarningOnce(
        "GameInit.rewardAdCompleteWindow",
        "GameInit on " + Object().Path() + ": rewardAdCompleteWindow is not set; the reward was granted unseen");
  }
}

void GameInit::Describe(TypeBuilder<GameInit>& type) {
  type.Field("canvasHandler", &GameInit::canvasHandler)
      .Field("rewardAdCompleteWindow", &GameInit::rewardAdCompleteWindow);
  type.Method("RewardCompleted", &GameInit::RewardCompleted);
}

}  // namespace ravelmoor
