/*
 * Names the three fields of a pursuit milestone for the type system, so that data can fill them.
 */
#include "screens/PursuitMilestone.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void PursuitMilestone::Describe(TypeBuilder<PursuitMilestone>& type) {
  type.Field("event", &PursuitMilestone::event)
      .Field("count", &PursuitMilestone::count)
      .Field("headline", &PursuitMilestone::headline);
}

}  // namespace ravelmoor
