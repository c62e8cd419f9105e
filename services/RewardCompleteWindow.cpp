/*
 * Hides the reward window by deactivating its own object, which is not destroyed and can be
 * activated again.
 */
#include "services/RewardCompleteWindow.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void RewardCompleteWindow::Close() { Object().SetActive(false); }

void RewardCompleteWindow::Describe(TypeBuilder<RewardCompleteWindow>& type) {
  type.Method("Close", &RewardCompleteWindow::Close);
}

}  // namespace ravelmoor
