#pragma once

#include "platform/core/Component.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The run scene's steering: a finger held on the left half of the screen steers left, on the
// right half right. The top 200 pixels (where the on-screen buttons sit) and the centre column
// keep the previous steering, so a finger sliding onto a button does not jerk the wheel. On a
// desktop with no pointer held, the arrow keys or A/D steer as well.
class MyInputManager : public Component {
 public:
  inline static SingletonSlot<MyInputManager> Instance;

  float steerInput = 0;  // −1 left, 0 or +1 right, renewed every frame

  // Pixels from the top of the screen in which a touch keeps the previous steering.
  static constexpr int kTopBand = 200;

  void Awake() override { Instance.RegisterIfVacant(*this); }
  void Update() override;

  float GetSteerInput() const { return steerInput; }

  static void Describe(TypeBuilder<MyInputManager>& type);
};

}  // namespace ravelmoor
