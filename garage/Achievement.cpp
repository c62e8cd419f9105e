/*
 * Ties the fields of an achievement to text names, so that code holding a TypeBuilder can reach
 * them by name.
 */
#include "garage/Achievement.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void Achievement::Describe(TypeBuilder<Achievement>& type) {
  type.Field("name", &Achievement::name)
      .Field("id", &Achievement::id)
      .Field("desc", &Achievement::desc)
      .Field("sprite", &Achievement::sprite)
      .Field("complete", &Achievement::complete);
}

}  // namespace ravelmoor
