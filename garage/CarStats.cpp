/*
 * Ties the display vehicle's name and stat values to the text names the type system knows them by.
 */
#include "garage/CarStats.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void CarStats::Describe(TypeBuilder<CarStats>& type) {
  type.Field("carName", &CarStats::carName)
      .Field("speed", &CarStats::speed)
      .Field("handling", &CarStats::handling)
      .Field("skidStrength", &CarStats::skidStrength);
}

}  // namespace ravelmoor
