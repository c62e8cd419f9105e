/*
 * Opens web pages for the privacy policy screen and records the player's consent. Both ways of
 * opening a page meet in Open, which falls back to a timed notice when no browser starts. The
 * notice is hidden through a delayed call made by method name.
 */
#include "screens/PrivacyPolicyScreen.h"

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/host/AppServices.h"
#include "platform/ui/Text.h"

#ifndef RAVELMOOR_PRIVACY_POLICY_URL
#error "RAVELMOOR_PRIVACY_POLICY_URL is a build setting; the top-level CMakeLists.txt gives it"
#endif

namespace ravelmoor {
namespace {

constexpr double kNoticeSeconds = 6;  // long enough to read the address twice

}  // namespace

const char* PrivacyPolicyScreen::PolicyPageAddress() { return RAVELMOOR_PRIVACY_POLICY_URL; }

void PrivacyPolicyScreen::AcceptPolicy() {
  // Sets the flag in memory only; this method neither saves it nor hides the screen.
  if (GameManager::instance) GameManager::instance->policyAccepted = true;
}

void PrivacyPolicyScreen::VisitPolicyPage() { Open(PolicyPageAddress(), "The privacy policy"); }

void PrivacyPolicyScreen::OpenCustomURL(const std::string& URL) { Open(URL, "The page"); }

// The log has the reason; the player gets the address to read elsewhere.
void PrivacyPolicyScreen::Open(const std::string& address, const char* what) {
  // A page that opened needs no notice; everything below is for the failure.
  if (GetEngine().GetApp().OpenUrl(address)) return;
  GameObject* notice = browserNotice.Get();
  if (!notice) {
    GetLog().WarningOnce("PrivacyPolicyScreen.browserNotice",
                         "PrivacyPolicyScreen on " + Object().Path() +
                             ": browserNotice is not set, so the player is not told that no browser opened");
    return;
  }
  // Written before the notice is shown, so an address from an earlier failure does not appear
  // first.
  if (Text* message = notice->GetComponentInChildren<Text>()) {
    message->text = std::string("No web browser could be opened here.\n") + what + " is at " + address;
  }
  notice->SetActive(true);
  // A repeated failure starts the time afresh: after a second one at 4 s the notice stays until 10
  // s, where the first call would have hidden it at 6 s.
  CancelInvoke("HideBrowserNotice");
  Invoke("HideBrowserNotice", kNoticeSeconds);
}

void PrivacyPolicyScreen::HideBrowserNotice() {
  if (GameObject* notice = browserNotice.Get()) notice->SetActive(false);
}

void PrivacyPolicyScreen::Describe(TypeBuilder<PrivacyPolicyScreen>& type) {
  type.Field("browserNotice", &PrivacyPolicyScreen::browserNotice);
  // HideBrowserNotice is listed under the same string that Invoke and CancelInvoke use, so the
  // names have to change together.
  type.Method("AcceptPolicy", &PrivacyPolicyScreen::AcceptPolicy)
      .Method("VisitPolicyPage", &PrivacyPolicyScreen::VisitPolicyPage)
      .Method("OpenCustomURL", &PrivacyPolicyScreen::OpenCustomURL)
      .Method("Hide", &PrivacyPolicyScreen::Hide)
      .Method("HideBrowserNotice", &PrivacyPolicyScreen::HideBrowserNotice);
}

}  // namespace ravelmoor
