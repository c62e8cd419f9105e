/*
 * Ties two screen classes to the names by which the registry it is given knows them.
 */
#include "standins/StandInTypes.h"

#include "platform/core/TypeRegistry.h"
#include "standins/AdvertPanel.h"
#include "standins/ConsentDialog.h"

namespace ravelmoor {

void RegisterStandInTypes(TypeRegistry& types) {
  types.Register<AdvertPanel>("AdvertPanel");
  types.Register<ConsentDialog>("ConsentDialog");
}

}  // namespace ravelmoor
