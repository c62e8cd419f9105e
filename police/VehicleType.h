#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/FieldType.h"

namespace ravelmoor {

// Police vehicle kinds: the crash picks its wreck pool and its statistics counter by it.
enum class VehicleType : std::int32_t { Car = 0, Van = 1, Tank = 2 };

}  // namespace ravelmoor

template <>
struct ravelmoor::EnumNames<ravelmoor::VehicleType> {
  static constexpr std::array<std::string_view, 3> names{"Car", "Van", "Tank"};
};
