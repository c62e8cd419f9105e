/*
 * Makes SaveLoad known to the given registry under the name "SaveLoad".
 */
#include "persistence/PersistenceTypes.h"

#include "persistence/SaveLoad.h"
#include "platform/core/TypeRegistry.h"

namespace ravelmoor {

void RegisterPersistenceTypes(TypeRegistry& types) { types.Register<SaveLoad>("SaveLoad"); }

}  // namespace ravelmoor
