/*
 * Ties four replay classes to the names content files hold, so a string here has to stay when its
 * class is renamed.
 */
#include "replay/ReplayTypes.h"

#include "platform/core/TypeRegistry.h"
#include "replay/BestRunReplay.h"
#include "replay/EarlierContent.h"
#include "replay/ReplayControls.h"

namespace ravelmoor {

void RegisterReplayTypes(TypeRegistry& types) {
  types.Register<ReplayControls>("ReplayControls");
  types.Register<BestRunReplay>("BestRunReplay");
  types.Register<EarlierContentHash>("EarlierContentHash");
  types.Register<EarlierContent>("EarlierContent");
}

}  // namespace ravelmoor
