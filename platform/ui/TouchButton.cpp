/*
 * Decides whether an on-screen control is held by combining key state with hit tests of the
 * pointer and fingers against the control's screen rectangle. While enabled, a button is
 * registered with the engine's TouchControls, which looks it up by Name.
 */
#include "platform/ui/TouchButton.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchControls.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

std::string_view TouchButton::Name() const {
  return buttonName.empty() ? std::string_view(Object().Name()) : std::string_view(buttonName);
}

bool TouchButton::IsHeld(const Input& input) const {
  // Keys are tested before the rectangle is looked up, so a control without a RectTransform can
  // still be held by a key.
  for (const std::string& key : keys) {
    if (input.IsKeyHeld(key)) return true;
  }
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return false;
  const auto inside = [&rect](Vector3 point) { return rect->ScreenRect().Contains(point.x, point.y); };
  if (input.IsPointerHeld() && inside(input.PointerPosition())) return true;
  // A second finger holds the control while the first one steers.
  for (int i = 0; i < input.TouchCount(); ++i) {
    if (inside(input.TouchPosition(i))) return true;
  }
  return false;
}

bool TouchButton::Covers(Vector3 point) const {
  const RectTransform* rect = GetComponent<RectTransform>();
  return rect && rect->ScreenRect().Contains(point.x, point.y);
}

void TouchButton::OnEnable() { GetEngine().GetUi().Touch().Add(*this); }

// TouchControls stores the bare address, so it has to be taken out here before the component goes
// away.
void TouchButton::OnDisable() { GetEngine().GetUi().Touch().Remove(*this); }

void TouchButton::Describe(TypeBuilder<TouchButton>& type) {
  type.Field("buttonName", &TouchButton::buttonName);
  type.Field("keys", &TouchButton::keys);
  type.Field("heldTint", &TouchButton::heldTint);
}

}  // namespace ravelmoor
