#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "persistence/NrbfTypes.h"
#include "persistence/SaveData.h"

namespace ravelmoor {

// One member of the save record: its name in the file and where it lives in SaveData. The
// alternative held gives its type in the file, in this order: Boolean, Int32, Double, Single,
// Boolean array, Int32 array.
struct SaveDataMember {
  using Field =
      std::variant<bool SaveData::*, std::int32_t SaveData::*, double SaveData::*, float SaveData::*,
                   std::optional<std::vector<bool>> SaveData::*, std::optional<std::vector<std::int32_t>> SaveData::*>;

  std::string_view name;
  Field field;
};

// The members in file order; the file carries these names, so they never change.
inline constexpr std::array<SaveDataMember, 24> kSaveDataMembers = {{
    {"policyAccepted", &SaveData::policyAccepted},
    {"adCounter", &SaveData::adCounter},
    {"currency", &SaveData::currency},
    {"modifyCoupon", &SaveData::modifyCoupon},
    {"gemCount", &SaveData::gemCount},
    {"selectedGameMusic", &SaveData::selectedGameMusic},
    {"highestScore", &SaveData::highestScore},
    {"adTimer", &SaveData::adTimer},
    {"numberOfVehiclesUnlocked", &SaveData::numberOfVehiclesUnlocked},
    {"numberOfEnvUnlocked", &SaveData::numberOfEnvUnlocked},
    {"numberOfPoliceCarsDestroyed", &SaveData::numberOfPoliceCarsDestroyed},
    {"numberOfPoliceVansDestroyed", &SaveData::numberOfPoliceVansDestroyed},
    {"purchased", &SaveData::purchased},
    {"carPrimaryColor", &SaveData::carPrimaryColor},
    {"carSecondaryColor", &SaveData::carSecondaryColor},
    {"achieved", &SaveData::achieved},
    {"activeAch", &SaveData::activeAch},
    {"selected", &SaveData::selected},
    {"envPurchased", &SaveData::envPurchased},
    {"selectedEnv", &SaveData::selectedEnv},
    {"firstTime", &SaveData::firstTime},
    {"tutorialComplete", &SaveData::tutorialComplete},
    {"enviornments", &SaveData::enviornments},
    {"thirdPersonCamera", &SaveData::thirdPersonCamera},
}};

// Whether the member is an array (written as a reference or a null, its items in a record of their own).
constexpr bool IsArrayMember(const SaveDataMember& member) { return member.field.index() >= 4; }

// The primitive type of the member, or of its items for an array member.
constexpr NrbfPrimitive PrimitiveOf(const SaveDataMember& member) {
  constexpr std::array<NrbfPrimitive, 6> kPrimitives = {NrbfPrimitive::Boolean, NrbfPrimitive::Int32,
                                                        NrbfPrimitive::Double,  NrbfPrimitive::Single,
                                                        NrbfPrimitive::Boolean, NrbfPrimitive::Int32};
  return kPrimitives[member.field.index()];
}

// The member's type as the format names it: "Boolean", "Int32", "Double", "Single", "Boolean[]", "Int32[]".
constexpr std::string_view TypeNameOf(const SaveDataMember& member) {
  constexpr std::array<std::string_view, 6> kNames = {"Boolean", "Int32", "Double", "Single", "Boolean[]", "Int32[]"};
  return kNames[member.field.index()];
}

}  // namespace ravelmoor
