#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The settings screen's frame rate: 60 frames a second in a run, or 30 for a longer battery,
// kept in the preferences. The control of the current choice is not usable, as the resolution's.
class FrameRateSettings : public Component {
 public:
  Ref<Button> fps30Button;
  Ref<Button> fps60Button;

  void Start() override { ShowChoice(); }

  void FrameRate30() { Choose(30); }
  void FrameRate60() { Choose(60); }
  void ShowChoice();

  static void Describe(TypeBuilder<FrameRateSettings>& type);

 private:
  void Choose(int framesPerSecond);
};

}  // namespace ravelmoor
