/*
 * Shows the consent form when the consent service has one waiting and passes the player's answer
 * back to it.
 */
#include "standins/ConsentDialog.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {

void ConsentDialog::Awake() {
  if (GameObject* shown = dialog.Get()) shown->SetActive(false);
}

void ConsentDialog::Update() {
  GameObject* shown = dialog.Get();
  // Checked at each update while hidden, so after an answer the dialog stays down only if the
  // service no longer reports a form waiting.
  if (shown && !shown->IsActiveSelf() && OutsideServices::Of(GetEngine()).LocalConsentService().FormWaiting()) {
    shown->SetActive(true);
  }
}

void ConsentDialog::Agree() { Answer(true); }
void ConsentDialog::Decline() { Answer(false); }

void ConsentDialog::Answer(bool agreed) {
  OutsideServices::Of(GetEngine()).LocalConsentService().Answer(agreed);
  if (GameObject* shown = dialog.Get()) shown->SetActive(false);
}

void ConsentDialog::Describe(TypeBuilder<ConsentDialog>& type) {
  type.Field("dialog", &ConsentDialog::dialog);
  type.Method("Agree", &ConsentDialog::Agree).Method("Decline", &ConsentDialog::Decline);
}

}  // namespace ravelmoor
