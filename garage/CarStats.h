#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// What the garage shows of a display vehicle: its name and three stat bars, each 0 to 1.
class CarStats : public Component {
 public:
  std::string carName;
  float speed = 0;
  float handling = 0;
  float skidStrength = 0;

  static void Describe(TypeBuilder<CarStats>& type);
};

}  // namespace ravelmoor
