#pragma once

#include "platform/core/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Turns a display object steadily about its vertical axis (the garage's turntable).
class DisplayVehicle : public Component {
 public:
  float rotateSpeed = 0;  // degrees per second; ~20 for a showroom turn

  void Update() override;

  static void Describe(TypeBuilder<DisplayVehicle>& type);
};

}  // namespace ravelmoor
