#include "vehicles/MyInputManager.h"

#include "platform/TypeBuilder.h"

namespace ravelmoor {

float MyInputManager::GetSteerInput() const { return steerInput; }

void MyInputManager::Describe(TypeBuilder<MyInputManager>& type) {
  type.Field("steerInput", &MyInputManager::steerInput);
}

}  // namespace ravelmoor
