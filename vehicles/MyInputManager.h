#pragma once

#include "platform/core/Component.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Input;
class TouchControls;
struct Vector3;

// The run scene's steering: a finger held on the left half of the screen steers left, on the
// right half right. Any finger steers, the latest one down that is neither on a touch control
// (BRAKE) nor in the top band (where the on-screen buttons sit); with none, or on the centre
// column, the previous steering stays, so a finger sliding onto a button does not jerk the
// wheel. On a desktop with nothing held, the arrow keys or A/D steer as well.
class MyInputManager : public Component {
 public:
  inline static SingletonSlot<MyInputManager> Instance;

  float steerInput = 0;  // −1 left, 0 or +1 right, renewed every frame

  // Canvas units from the top of the screen in which a touch keeps the previous steering: the
  // same share of the screen at every render size as the buttons it keeps clear.
  static constexpr float kTopBand = 200;

  void Awake() override { Instance.RegisterIfVacant(*this); }
  void Update() override;

  float GetSteerInput() const { return steerInput; }

  static void Describe(TypeBuilder<MyInputManager>& type);

 private:
  // −1 or +1 for a point that steers, 0 for one that leaves the steering as it is.
  static float SteeringAt(Vector3 point, const Input& input, const TouchControls& controls, float bandBottom);
};

}  // namespace ravelmoor
