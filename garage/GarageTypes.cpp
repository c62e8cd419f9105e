/*
 * Enters the garage's data records, catalogues and components in the type registry, each under a
 * text name. It includes the header of every type it registers, because Register is a template
 * that takes the class itself.
 */
#include "garage/GarageTypes.h"

#include "garage/Achievement.h"
#include "garage/AchievementData.h"
#include "garage/CarStats.h"
#include "garage/CheatButton.h"
#include "garage/ColorChange.h"
#include "garage/ColorPallete.h"
#include "garage/EnviornmentData.h"
#include "garage/EnviornmentPurchaseSystem.h"
#include "garage/Environments.h"
#include "garage/PaintPalettes.h"
#include "garage/PlayerData.h"
#include "garage/Players.h"
#include "garage/ProfileScreen.h"
#include "garage/SelectedVehicleDisplay.h"
#include "garage/VehiclePurchaseSystem.h"
#include "platform/core/TypeRegistry.h"

namespace ravelmoor {

// The text names repeat the class names letter for letter, unusual spellings included, and the
// compiler does not compare the two. A new garage type needs its own line here to be registered
// with the others.
void RegisterGarageTypes(TypeRegistry& types) {
  types.Register<Players>("Players");
  types.Register<PlayerData>("PlayerData");
  types.Register<Environments>("Environments");
  types.Register<EnviornmentData>("EnviornmentData");
  types.Register<Achievement>("Achievement");
  types.Register<AchievementData>("AchievementData");
  types.Register<PaintPalettes>("PaintPalettes");
  types.Register<SelectedVehicleDisplay>("SelectedVehicleDisplay");
  types.Register<ColorPallete>("ColorPallete");
  types.Register<ColorChange>("ColorChange");
  types.Register<CarStats>("CarStats");
  types.Register<VehiclePurchaseSystem>("VehiclePurchaseSystem");
  types.Register<EnviornmentPurchaseSystem>("EnviornmentPurchaseSystem");
  types.Register<ProfileScreen>("ProfileScreen");
  types.Register<CheatButton>("CheatButton");
}

}  // namespace ravelmoor
