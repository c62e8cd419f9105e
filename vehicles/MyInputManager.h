#pragma once

#include "platform/Component.h"
#include "platform/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// This frame's steering for whatever the player controls: the vehicle and the driver on foot.
class MyInputManager : public Component {
 public:
  inline static SingletonSlot<MyInputManager> Instance;

  float steerInput = 0;  // -1 left, 0 straight, +1 right

  float GetSteerInput() const;

  static void Describe(TypeBuilder<MyInputManager>& type);
};

}  // namespace ravelmoor
