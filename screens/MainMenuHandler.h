#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The main menu's start-up: menu music, the best score, and the privacy-policy screen until the
// player has accepted the policy.
class MainMenuHandler : public Component {
 public:
  Ref<GameObject> privacyPolicyScreen;  // may be left empty
  Ref<Text> highestScoreText;

  void Start() override;

  void OpenURL(const std::string& URL);

  static void Describe(TypeBuilder<MainMenuHandler>& type);
};

}  // namespace ravelmoor
