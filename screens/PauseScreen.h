#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The screen over a paused run: the balance, the run's time so far and the environment's name,
// filled afresh at every showing, and the way back to the main menu.
class PauseScreen : public Component {
 public:
  Ref<Text> bankText;
  Ref<Text> scoreText;
  Ref<Text> envnameText;

  void OnEnable() override;

  // Leaves the run for the main menu; the run's cash and score are given up.
  void BackToMainMenu();
  // For the pause and resume controls.
  void Show() { Object().SetActive(true); }
  void Hide() { Object().SetActive(false); }

  static void Describe(TypeBuilder<PauseScreen>& type);
};

}  // namespace ravelmoor
