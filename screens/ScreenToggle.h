#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Lets a button show or hide another screen: a control's onClick names Show or Hide here.
class ScreenToggle : public Component {
 public:
  Ref<GameObject> target;  // the screen; its own object when not set

  void Show() { SetShown(true); }
  void Hide() { SetShown(false); }

  static void Describe(TypeBuilder<ScreenToggle>& type);

 private:
  void SetShown(bool shown);
};

}  // namespace ravelmoor
