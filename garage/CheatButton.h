#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A hidden control: its 50th tap switches cheat mode on for the rest of the application's life,
// owns every vehicle and place until then, and shows a notice for 5 s. Cheat mode stops saving
// and loading, so nothing of it reaches the save file. Taps count from 0 for each copy.
class CheatButton : public Component {
 public:
  static constexpr int kTapsToActivate = 50;

  Ref<GameObject> cheatModeText;  // the notice; its text is the designer's
  int cheatClick = 0;

  // A tap on a scene object carrying it.
  void OnTap() override { CountTap(); }
  // A screen closed during the notice takes the notice with it, so it is not found still up later.
  void OnDisable() override;
  // A tap through a button bound to it (the profile's title).
  void CountTap();

  static void Describe(TypeBuilder<CheatButton>& type);

 private:
  Routine ShowCheatModeText();
};

}  // namespace ravelmoor
