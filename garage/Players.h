#pragma once

#include <string>

#include "garage/PurchaseType.h"
#include "platform/content/TemplateRef.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// One vehicle of the catalogue. The flags and paint codes are the garage's live state; the save
// file carries them from one launch to the next.
struct Players {
  std::string carName;
  int carId = 0;  // equal to the entry's list position
  bool purchased = false;
  bool selected = false;
  int price = 0;                // cash
  int premiumPrice = 0;         // gems
  TemplateRef vehicleTemplate;  // the drivable vehicle, or the driver on foot
  int primaryColorCode = 0;     // index into the paint palette
  int secondaryColorCode = 0;
  int defaultPrimaryColor = 0;
  int defaultSecondaryColor = 0;
  PurchaseType purchaseType = PurchaseType::Price;

  static void Describe(TypeBuilder<Players>& type);
};

}  // namespace ravelmoor
