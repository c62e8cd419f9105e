#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/FieldType.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// What a pursuit milestone counts: police vehicles brought in per tier, wrecks, the heat tier
// reached (1 cars, 2 vans, 3 the top tier) and whole seconds survived.
enum class PursuitEvent : std::int32_t {
  CarsSpawned,
  VansSpawned,
  TopTierSpawned,
  Wrecks,
  TierReached,
  SecondsSurvived
};

// One news headline, shown once when its event's count first reaches `count`.
struct PursuitMilestone {
  PursuitEvent event = PursuitEvent::Wrecks;
  int count = 1;
  std::string headline;

  static void Describe(TypeBuilder<PursuitMilestone>& type);
};

}  // namespace ravelmoor

template <>
struct ravelmoor::EnumNames<ravelmoor::PursuitEvent> {
  static constexpr std::array<std::string_view, 6> names{"CarsSpawned", "VansSpawned", "TopTierSpawned",
                                                         "Wrecks",      "TierReached", "SecondsSurvived"};
};
