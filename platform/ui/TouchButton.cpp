#include "platform/ui/TouchButton.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchControls.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

std::string_view TouchButton::Name() const {
  return buttonName.empty() ? std::string_view(Object().Name()) : std::string_view(buttonName);
}

bool TouchButton::IsHeld(const Input& input) const {
  for (const std::string& key : keys) {
    if (input.IsKeyHeld(key)) return true;
  }
  if (!input.IsPointerHeld()) return false;
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return false;
  const Vector3 pointer = input.PointerPosition();
  return rect->ScreenRect().Contains(pointer.x, pointer.y);
}

void TouchButton::OnEnable() { GetEngine().GetUi().Touch().Add(*this); }

void TouchButton::OnDisable() { GetEngine().GetUi().Touch().Remove(*this); }

void TouchButton::Describe(TypeBuilder<TouchButton>& type) {
  type.Field("buttonName", &TouchButton::buttonName);
  type.Field("keys", &TouchButton::keys);
  type.Field("heldTint", &TouchButton::heldTint);
}

}  // namespace ravelmoor
