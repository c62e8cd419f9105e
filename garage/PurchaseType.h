#pragma once

#include <array>
#include <string_view>

#include "platform/core/FieldType.h"

namespace ravelmoor {

// Which currency buys a vehicle.
enum class PurchaseType : int { Price = 0, Gems = 1 };

}  // namespace ravelmoor

template <>
struct ravelmoor::EnumNames<ravelmoor::PurchaseType> {
  static constexpr std::array<std::string_view, 2> names{"Price", "Gems"};
};
