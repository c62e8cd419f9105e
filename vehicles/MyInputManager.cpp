#include "vehicles/MyInputManager.h"

#include "platform/Engine.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"

namespace ravelmoor {

void MyInputManager::Update() {
  const Input& input = GetEngine().GetInput();
  if (!input.IsPointerHeld()) {
    const float axis = input.GetAxis("Horizontal");
    steerInput = axis > 0 ? 1.0f : axis < 0 ? -1.0f : 0.0f;
    return;
  }
  const int half = input.ScreenWidth() / 2;
  const Vector3 pointer = input.PointerPosition();
  const bool belowTopBand = pointer.y < static_cast<float>(input.ScreenHeight() - kTopBand);
  if (!belowTopBand) return;
  if (pointer.x < static_cast<float>(half)) {
    steerInput = -1;
  } else if (pointer.x > static_cast<float>(half)) {
    steerInput = 1;
  }
}

void MyInputManager::Describe(TypeBuilder<MyInputManager>& type) {
  type.Field("steerInput", &MyInputManager::steerInput);
}

}  // namespace ravelmoor
