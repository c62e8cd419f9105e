/*
 * Enters five component types in the registry, each under a string equal to its class name, which
 * is the name content uses to ask for the type.
 */
#include "game/GameStateTypes.h"

#include "game/ApplicationLink.h"
#include "game/GameInit.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/SwingBridge.h"
#include "platform/core/TypeRegistry.h"

namespace ravelmoor {

void RegisterGameStateTypes(TypeRegistry& types) {
  types.Register<GameManager>("GameManager");
  types.Register<ApplicationLink>("ApplicationLink");
  types.Register<GameInit>("GameInit");
  types.Register<LevelManager>("LevelManager");
  types.Register<SwingBridge>("SwingBridge");
}

}  // namespace ravelmoor
