/*
 * Hides the window by deactivating its whole game object, and registers Close so it can be called
 * by name.
 */
#include "services/RewardCompleteWindow.h"

#include "platform/GameObject.h"
#include "platform/TypeBuilder.h"

namespace ravelmoor {

void RewardCompleteWindow::Close() { Object().SetActive(false); }

void RewardCompleteWindow::Describe(TypeBuilder<RewardCompleteWindow>& type) {
  type.Method("Close", &RewardCompleteWindow::Close);
}

}  // namespace ravelmoor
