/*
 * Names the milestone list and the display time of the pursuit news asset.
 */
#include "screens/PursuitNews.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void PursuitNews::Describe(TypeBuilder<PursuitNews>& type) {
  type.Field("milestones", &PursuitNews::milestones).Field("secondsShown", &PursuitNews::secondsShown);
}

}  // namespace ravelmoor
