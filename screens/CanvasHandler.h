#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The in-run heads-up display: time, cash, heat, the news tab and the run's controls.
class CanvasHandler : public Component {
 public:
  Ref<Text> newsHeadline;
  Ref<GameObject> pauseButton;
  Ref<GameObject> scoreDisplayer;
  Ref<GameObject> newsChannelTab;

  // Plays the cash label's "Pop" animation.
  void CashPopAnimation() { ++cashPops_; }
  void PauseButton();
  void ResumeButton();

  int CashPopCount() const { return cashPops_; }

  static void Describe(TypeBuilder<CanvasHandler>& type);

 private:
  int cashPops_ = 0;
};

}  // namespace ravelmoor
