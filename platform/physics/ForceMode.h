#pragma once

#include <array>
#include <string_view>

#include "platform/core/FieldType.h"

namespace ravelmoor {

// How a force or torque changes a body's motion at the next physics step (dt the step time):
// Force: velocity += force × dt / mass; Acceleration: velocity += force × dt, whatever the mass;
// Impulse: velocity += force / mass; VelocityChange: velocity += force. Torques alike, with the
// inertia in place of the mass (Acceleration and VelocityChange ignore the inertia).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

template <>
struct EnumNames<ForceMode> {
  static constexpr std::array<std::string_view, 4> names{"Force", "Acceleration", "Impulse", "VelocityChange"};
};

}  // namespace ravelmoor
