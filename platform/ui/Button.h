#pragma once

#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/ui/ButtonBinding.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A tappable control. It shows while its object is active; a tap (pointer down and up on it)
// calls the operations of onClick in order, but only while it is interactable. Its object's
// graphics are tinted while pressed and while not interactable.
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<ButtonBinding> onClick;
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

  // Calls the bound operations now, as a tap does; does nothing when not interactable.
  void Click();
  // The multiplier for the graphics of this object at this moment.
  Color CurrentTint(bool pressed) const;

  void Awake() override;

  static void Describe(TypeBuilder<Button>& type);

 private:
  // The component that carries the binding's operation, or null.
  Component* FindReceiver(const ButtonBinding& binding) const;
};

}  // namespace ravelmoor
