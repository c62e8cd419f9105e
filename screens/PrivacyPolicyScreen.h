#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The privacy-policy screen over the main menu. The page's address is a build setting
// (RAVELMOOR_PRIVACY_POLICY_URL).
class PrivacyPolicyScreen : public Component {
 public:
  // Shown with the address when no browser could be opened, so that the player is not left
  // wondering; an object of the menu itself, as the menu's PRIVACY control asks too.
  Ref<GameObject> browserNotice;

  // Sets the flag only; the accept control also hides the screen and saves.
  void AcceptPolicy();
  void VisitPolicyPage();
  void OpenCustomURL(const std::string& URL);
  void HideBrowserNotice();
  // Takes the screen away; its object stays for the next time the menu asks.
  void Hide() { Object().SetActive(false); }

  static const char* PolicyPageAddress();

  static void Describe(TypeBuilder<PrivacyPolicyScreen>& type);

 private:
  void Open(const std::string& address, const char* what);
};

}  // namespace ravelmoor
