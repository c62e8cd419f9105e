/*
 * Registers the vehicle list under the content name "players".
 */
#include "garage/PlayerData.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void PlayerData::Describe(TypeBuilder<PlayerData>& type) { type.Field("players", &PlayerData::players); }

}  // namespace ravelmoor
