#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/maths/Color.h"
#include "platform/ui/ButtonBinding.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A tappable control. It shows while its object is active; a tap (pointer down and up on it),
// Return or the controller's south button on it while it has the focus, or a scripted press
// calls the operations of onClick in order, but only while it is interactable. While pressed its
// object's graphics are tinted and it sits pressedOffset lower; not interactable, it and its
// children fade by disabledTint's alpha.
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<ButtonBinding> onClick;
  Color pressedTint{0.75f, 0.75f, 0.75f, 1};  // the fill a quarter darker
  Color disabledTint{1, 1, 1, 0.4f};
  float pressedOffset = 4;  // canvas units down while pressed
  // Escape or the controller's Start press this button (a pause or a resume control). Of
  // several, the topmost that a pointer could reach is pressed.
  bool cancelShortcut = false;
  // Whether the arrows and the controller can give it the focus. Controls of a run's HUD, where
  // the arrows steer and the south button brakes, are better left out.
  bool focusable = true;
  // The focus starts here when it comes to this button's screen.
  bool defaultFocus = false;
  // One of a row of choices: not interactable, it is the current choice, not an unavailable one,
  // and shows at full strength inside a frame of currentFrame instead of faded.
  bool marksCurrent = false;
  Color currentFrame{0.988f, 0.639f, 0.067f, 1};
  // Whether a click sounds; off for a hidden tap area that must not give itself away.
  bool clickSound = true;

  // Calls the click handler of the user interface and the bound operations now, as a tap does;
  // does nothing when not interactable.
  void Click();
  // The multiplier for the graphics of this object at this moment.
  Color CurrentTint(bool pressed) const;
  // Drawn as the current choice now.
  bool ShownCurrent() const { return marksCurrent && !interactable; }

  void Awake() override;

  static void Describe(TypeBuilder<Button>& type);

 private:
  // The component that carries the binding's operation, or null.
  Component* FindReceiver(const ButtonBinding& binding) const;
};

}  // namespace ravelmoor
