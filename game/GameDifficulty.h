#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/FieldType.h"

namespace ravelmoor {

// How closely police vehicles match the player's vehicle.
enum class GameDifficulty : std::int32_t { None = 0, Easy = 1, Medium = 2, Hard = 3 };

}  // namespace ravelmoor

template <>
struct ravelmoor::EnumNames<ravelmoor::GameDifficulty> {
  static constexpr std::array<std::string_view, 4> names{"None", "Easy", "Medium", "Hard"};
};
