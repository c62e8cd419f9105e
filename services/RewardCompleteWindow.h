#pragma once

#include "platform/core/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The window that tells the player a watched advert's reward is in the bank; its OK closes it.
class RewardCompleteWindow : public Component {
 public:
  void Close();

  static void Describe(TypeBuilder<RewardCompleteWindow>& type);
};

}  // namespace ravelmoor
