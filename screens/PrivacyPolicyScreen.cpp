#include "screens/PrivacyPolicyScreen.h"

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/host/AppServices.h"

#ifndef RAVELMOOR_PRIVACY_POLICY_URL
#error "RAVELMOOR_PRIVACY_POLICY_URL is a build setting; the top-level CMakeLists.txt gives it"
#endif

namespace ravelmoor {

const char* PrivacyPolicyScreen::PolicyPageAddress() { return RAVELMOOR_PRIVACY_POLICY_URL; }

void PrivacyPolicyScreen::AcceptPolicy() {
  if (GameManager::instance) GameManager::instance->policyAccepted = true;
}

void PrivacyPolicyScreen::VisitPolicyPage() { GetEngine().GetApp().OpenUrl(PolicyPageAddress()); }

void PrivacyPolicyScreen::OpenCustomURL(const std::string& URL) { GetEngine().GetApp().OpenUrl(URL); }

void PrivacyPolicyScreen::Describe(TypeBuilder<PrivacyPolicyScreen>& type) {
  type.Method("AcceptPolicy", &PrivacyPolicyScreen::AcceptPolicy)
      .Method("VisitPolicyPage", &PrivacyPolicyScreen::VisitPolicyPage)
      .Method("OpenCustomURL", &PrivacyPolicyScreen::OpenCustomURL)
      .Method("Hide", &PrivacyPolicyScreen::Hide);
}

}  // namespace ravelmoor
