#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/maths/Color.h"

namespace ravelmoor {

class Input;
template <class T>
class TypeBuilder;

// A button of the on-screen touch controls, asked by name whether it is held (the "Brake"). It
// is held while the primary pointer or any other finger is down inside its rectangle, or while
// one of its keys is held. Its object's graphics are tinted while it is held.
class TouchButton : public Component {
 public:
  std::string buttonName;         // empty: the object's name
  std::vector<std::string> keys;  // key names that hold it too, e.g. "Space", "ControllerA"
  Color heldTint{0.7f, 0.7f, 0.7f, 1};

  std::string_view Name() const;
  bool IsHeld(const Input& input) const;
  // Whether a finger at this screen point (pixels, from the bottom-left) is on the control.
  bool Covers(Vector3 point) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<TouchButton>& type);
};

}  // namespace ravelmoor
