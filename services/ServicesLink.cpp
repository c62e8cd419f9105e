/*
 * Passes a consent reset on to the live AdsManager, looked up at each call so that no reference to
 * it is stored; without one it only logs a warning.
 */
#include "services/ServicesLink.h"

#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "services/AdsManager.h"

namespace ravelmoor {

void ServicesLink::ResetConsentForm() {
  if (AdsManager* ads = AdsManager::Instance.Get()) {
    ads->ResetConsentForm();
  } else {
    GetLog().Warning("ServicesLink: no AdsManager to reset the consent; include the application objects");
  }
}

void ServicesLink::Describe(TypeBuilder<ServicesLink>& type) {
  type.Method("ResetConsentForm", &ServicesLink::ResetConsentForm);
}

}  // namespace ravelmoor
