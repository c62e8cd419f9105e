#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Button;

// A screen's two free-reward controls: usable while a rewarded advert can be shown, and asking
// for one every 0.1 s while none is held.
class RewardAdsHandler : public Component {
 public:
  Ref<Button> freeCashButton;
  Ref<Button> freeGemsButton;

  void Start() override;
  void FakeUpdate();
  void OnFreeCashButton();
  void OnFreeGemsButton();

  static void Describe(TypeBuilder<RewardAdsHandler>& type);
};

}  // namespace ravelmoor
