/*
 * Hands each crash component type to the registry with a string name that is separate from the C++
 * class name: a class can be renamed without touching content, but changing a string here breaks
 * the content that uses it.
 */
#include "crashes/CrashTypes.h"

#include "crashes/BonusDisplay.h"
#include "crashes/BreakableItems.h"
#include "crashes/BurnedModel.h"
#include "crashes/DeepWater.h"
#include "crashes/DestroyOverTime.h"
#include "crashes/EnemyCollisionCheck.h"
#include "crashes/PlayerCollisionCheck.h"
#include "platform/core/TypeRegistry.h"

namespace ravelmoor {

void RegisterCrashTypes(TypeRegistry& types) {
  types.Register<BonusDisplay>("BonusDisplay");
  types.Register<DeepWater>("DeepWater");
  types.Register<EnemyCollisionCheck>("EnemyCollisionCheck");
  types.Register<BurnedModel>("BurnedModel");
  types.Register<PlayerCollisionCheck>("PlayerCollisionCheck");
  types.Register<BreakableItems>("BreakableItems");
  types.Register<DestroyOverTime>("DestroyOverTime");
}

}  // namespace ravelmoor
