#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

class Button;
template <class T>
class TypeBuilder;

// "Watch best run": plays the best run kept in the data folder's replays, in the game, and comes
// back to the screen it was asked from. Its button, if set, is usable only while there is one.
class BestRunReplay : public Component {
 public:
  Ref<Button> button;

  void OnEnable() override;

  void WatchBestRun();
  bool HasBestRun() const;

  static void Describe(TypeBuilder<BestRunReplay>& type);
};

}  // namespace ravelmoor
