/*
 * Paints a vehicle's two materials from the paint codes in its catalogue entry and writes changed
 * codes back there. Activation copies the codes out of the entry, a garage tap draws new ones, and
 * DefaultColor restores the factory ones; each then goes through Apply, which picks the ordinary
 * or the government list. pR and sR are working copies, so a change to them has to reach the entry
 * too, or the next activation brings the old paint back. The colours come from the scene's
 * ColorPallete.
 */
#include "garage/ColorChange.h"

#include <string>

#include "game/GameManager.h"
#include "garage/ColorPallete.h"
#include "garage/PlayerData.h"
#include "persistence/SaveLoad.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Random.h"

namespace ravelmoor {
namespace {

ColorPallete* Palette(Log& log) {
  ColorPallete* palette = ColorPallete::Instance.Get();
  if (!palette) {
    log.WarningOnce("ColorChange.palette",
                    "ColorChange: no ColorPallete in this scene; vehicles keep their materials' colours; "
                    "place the PaintShop template before the scene's vehicles");
  }
  return palette;
}

}  // namespace

void ColorChange::OnEnable() {
  // Without an entry the codes keep their present values and the materials are not touched.
  const Players* entry = Entry();
  if (!entry) return;
  pR = entry->primaryColorCode;
  sR = entry->secondaryColorCode;
  dPr = entry->defaultPrimaryColor;
  dSr = entry->defaultSecondaryColor;
  Apply();
}

void ColorChange::OnTap() {
  const GameManager* game = GameManager::instance.Get();
  if (!game || !game->inGarge) return;
  Players* entry = Entry();
  if (!entry || !entry->purchased) return;
  ColorPallete* palette = Palette(GetLog());
  if (!palette) return;
  // The count has to come from the same list Apply reads, since a code is an index into that list.
  const int colours = static_cast<int>(govVehicle ? palette->myColorsGov.size() : palette->myColors.size());
  if (colours == 0) {
    GetLog().WarningOnce("ColorChange.emptyPalette", "ColorChange on " + Object().Path() +
                                                         ": the palette has no colours to paint with; fill myColors "
                                                         "and myColorsGov");
    return;
  }
  // A vehicle without this material keeps its stored code, and no spray is shown. The code is
  // drawn before SprayPrimary, which reads pR.
  if (primaryMat) {
    pR = GetRandom().Range(0, colours);
    SprayPrimary();
    entry->primaryColorCode = pR;
  }
  if (secondaryMat) {
    sR = GetRandom().Range(0, colours);
    entry->secondaryColorCode = sR;
  }
  Apply();
}

void ColorChange::AdjustColor() {
  const ColorPallete* palette = Palette(GetLog());
  if (!palette) return;
  if (primaryMat) {
    // A code outside the palette gives no colour, and the material keeps the one it has.
    if (auto colour = palette->GetColorAccordingToCode(pR)) primaryMat->color = *colour;
  }
  if (secondaryMat) {
    if (auto colour = palette->GetColorAccordingToCode(sR)) secondaryMat->color = *colour;
  }
}

void ColorChange::AdjustColorGovtVehicle() {
  const ColorPallete* palette = Palette(GetLog());
  if (!palette) return;
  if (primaryMat) {
    // The same code means another colour here: with pR 3 this takes myColorsGov[3], where
    // AdjustColor takes myColors[3].
    if (auto colour = palette->GetColorGovCar(pR)) primaryMat->color = *colour;
  }
  if (secondaryMat) {
    if (auto colour = palette->GetColorGovCar(sR)) secondaryMat->color = *colour;
  }
}

void ColorChange::DefaultColor() {
  // The entry may be null: the materials still get the factory colours, only the catalogue is left
  // unchanged.
  Players* entry = Entry();
  if (primaryMat) {
    pR = dPr;
    SprayPrimary();
    if (entry) entry->primaryColorCode = pR;
  }
  if (secondaryMat) {
    sR = dSr;
    if (entry) entry->secondaryColorCode = sR;
  }
  Apply();
  // Saving comes last, once the entry holds the restored codes.
  if (SaveLoad* save = SaveLoad::instance.Get()) {
    save->Save();
  } else {
    GetLog().WarningOnce("ColorChange.save", "ColorChange: no SaveLoad to save the restored paint");
  }
}

Players* ColorChange::Entry() {
  GameManager* game = GameManager::instance.Get();
  PlayerData* catalogue = game ? game->playerData : nullptr;
  // The tests run left to right: the null check guards the list, and the negative check comes
  // before the cast, which would turn -1 into a huge index.
  if (!catalogue || carId < 0 || static_cast<std::size_t>(carId) >= catalogue->players.size()) {
    GetLog().WarningOnce("ColorChange.carId." + Object().Path(),
                         "ColorChange on " + Object().Path() + ": no catalogue entry " + std::to_string(carId) +
                             " on the GameManager's playerData; the paint stays as it is; set carId to the "
                             "vehicle's list position");
    return nullptr;
  }
  return &catalogue->players[static_cast<std::size_t>(carId)];
}

void ColorChange::Apply() {
  if (govVehicle) {
    AdjustColorGovtVehicle();
  } else {
    AdjustColor();
  }
}

void ColorChange::SprayPrimary() {
  ColorPallete* palette = Palette(GetLog());
  if (!palette) return;
  if (govVehicle) {
    palette->SprayGovCar(pR);
  } else {
    palette->Spray(pR);
  }
}

void ColorChange::Describe(TypeBuilder<ColorChange>& type) {
  type.Field("carId", &ColorChange::carId)
      .Field("govVehicle", &ColorChange::govVehicle)
      .Field("primaryMat", &ColorChange::primaryMat)
      .Field("secondaryMat", &ColorChange::secondaryMat)
      .Field("pR", &ColorChange::pR)
      .Field("sR", &ColorChange::sR)
      .Field("dPr", &ColorChange::dPr)
      .Field("dSr", &ColorChange::dSr)
      .Method("DefaultColor", &ColorChange::DefaultColor);
}

}  // namespace ravelmoor
