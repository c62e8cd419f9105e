/*
 * Reduces touch, pointer or axis input to a steering value of −1, 0 or +1. Update polls once per
 * frame and asks SteeringAt about each held point. A result of 0 there means "no opinion", so it
 * never overwrites steerInput.
 */
#include "vehicles/MyInputManager.h"

#include "platform/Engine.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/ui/TouchControls.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

float MyInputManager::SteeringAt(Vector3 point, const Input& input, const TouchControls& controls, float bandBottom) {
  if (point.y >= bandBottom || controls.Covers(point)) return 0;
  const float half = static_cast<float>(input.ScreenWidth() / 2);
  return point.x < half ? -1.0f : point.x > half ? 1.0f : 0.0f;
}

void MyInputManager::Update() {
  const Input& input = GetEngine().GetInput();
  // With nothing held, the axis decides alone: 0.2 becomes a full 1, and a centred axis resets the
  // steering to 0, which held fingers cannot do.
  if (!input.IsPointerHeld() && input.TouchCount() == 0) {
    const float axis = input.GetAxis("Horizontal");
    steerInput = axis > 0 ? 1.0f : axis < 0 ? -1.0f : 0.0f;
    return;
  }
  UiSystem& ui = GetEngine().GetUi();
  const float bandBottom =
      static_cast<float>(input.ScreenHeight()) - kTopBand * ui.CanvasScale(input.ScreenWidth(), input.ScreenHeight());
  // The pointer is the oldest finger (or the mouse); touches come in the order they went down.
  float steering = input.IsPointerHeld() ? SteeringAt(input.PointerPosition(), input, ui.Touch(), bandBottom) : 0;
  for (int i = 0; i < input.TouchCount(); ++i) {
    const float atFinger = SteeringAt(input.TouchPosition(i), input, ui.Touch(), bandBottom);
    // Later touches overwrite earlier ones, so the newest finger that steers wins.
    if (atFinger != 0) steering = atFinger;
  }
  if (steering != 0) steerInput = steering;
}

void MyInputManager::Describe(TypeBuilder<MyInputManager>& type) {
  type.Field("steerInput", &MyInputManager::steerInput);
}

}  // namespace ravelmoor
