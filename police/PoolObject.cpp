/*
 * Tells the type builder the four fields of a pool entry, each under its own member name.
 */
#include "police/PoolObject.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void PoolObject::Describe(TypeBuilder<PoolObject>& type) {
  type.Field("objectName", &PoolObject::objectName)
      .Field("id", &PoolObject::id)
      .Field("poolAmount", &PoolObject::poolAmount)
      .Field("objectTemplate", &PoolObject::objectTemplate);
}

}  // namespace ravelmoor
