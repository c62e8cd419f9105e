/*
 * Counts taps up to a threshold, then turns cheat mode on, shows a timed notice and unlocks the
 * environments and vehicles through the GameManager. The flag lives on the GameManager, the count
 * on the button.
 */
#include "garage/CheatButton.h"

#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void CheatButton::CountTap() {
  GameManager* game = GameManager::instance.Get();
  if (!game) {
    GetLog().WarningOnce("CheatButton.game", "CheatButton on " + Object().Path() + ": no GameManager; taps do nothing");
    return;
  }
  // Once the flag is up, later taps stop here, so the notice and the unlocks are not repeated.
  if (game->cheatModeActivted) return;
  ++cheatClick;
  GetLog().Info("Cheat Mode Working");
  if (cheatClick < kTapsToActivate) return;
  game->cheatModeActivted = true;
  StartRoutine("ShowCheatModeText", ShowCheatModeText());
  game->UnlockAllEnvironments();
  game->UnlockAllVehicles();
}

void CheatButton::OnDisable() {
  // The routine check leaves the notice alone when this button is not the one timing it.
  if (GameObject* notice = cheatModeText.Get(); notice && IsRoutineRunning("ShowCheatModeText")) {
    notice->SetActive(false);
  }
}

Routine CheatButton::ShowCheatModeText() {
  GameObject* notice = cheatModeText.Get();
  if (!notice) {
    GetLog().WarningOnce(
        "CheatButton.cheatModeText",
        "CheatButton on " + Object().Path() + ": cheatModeText is not set; cheat mode starts without a notice");
    co_return;
  }
  notice->SetActive(true);
  co_await WaitSeconds{5};
  // Looked up again because the object may have gone during the wait.
  if (GameObject* shown = cheatModeText.Get()) shown->SetActive(false);
}

void CheatButton::Describe(TypeBuilder<CheatButton>& type) {
  type.Field("cheatModeText", &CheatButton::cheatModeText).Field("cheatClick", &CheatButton::cheatClick);
  type.Method("CountTap", &CheatButton::CountTap);
}

}  // namespace ravelmoor
