/*
 * Registers each field of a catalogue entry by name, in one chain of calls.
 */
#include "garage/Players.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void Players::Describe(TypeBuilder<Players>& type) {
  // The strings, not the C++ member names, tie content to these fields, so changing a string cuts
  // off data stored under the old one.
  type.Field("carName", &Players::carName)
      .Field("carId", &Players::carId)
      .Field("purchased", &Players::purchased)
      .Field("selected", &Players::selected)
      .Field("price", &Players::price)
      .Field("premiumPrice", &Players::premiumPrice)
      .Field("vehicleTemplate", &Players::vehicleTemplate)
      .Field("primaryColorCode", &Players::primaryColorCode)
      .Field("secondaryColorCode", &Players::secondaryColorCode)
      .Field("defaultPrimaryColor", &Players::defaultPrimaryColor)
      .Field("defaultSecondaryColor", &Players::defaultSecondaryColor)
      .Field("purchaseType", &Players::purchaseType);
}

}  // namespace ravelmoor
