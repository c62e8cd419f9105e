/*
 * Binds each police class to a name string that here equals the class name; content refers to the
 * string, so a class can be renamed freely, but changing its string breaks the content that still
 * uses the old one.
 */
#include "police/PoliceTypes.h"

#include "platform/core/TypeRegistry.h"
#include "police/AI_Police.h"
#include "police/AI_Test.h"
#include "police/HeliBomb.h"
#include "police/Helicopter.h"
#include "police/HelicopterRaptor.h"
#include "police/PoliceSpawner.h"
#include "police/PoolManager.h"
#include "police/PoolObject.h"

namespace ravelmoor {

void RegisterPoliceTypes(TypeRegistry& types) {
  types.Register<PoolObject>("PoolObject");
  types.Register<PoolManager>("PoolManager");
  types.Register<PoliceSpawner>("PoliceSpawner");
  types.Register<Helicopter>("Helicopter");
  types.Register<HelicopterRaptor>("HelicopterRaptor");
  types.Register<HeliBomb>("HeliBomb");
  types.Register<AI_Test>("AI_Test");
  types.Register<AI_Police>("AI_Police");
}

}  // namespace ravelmoor
