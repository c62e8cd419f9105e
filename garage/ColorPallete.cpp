/*
 * Holds a scene's paint colours, looks them up by code and plays the spray effect of a repaint.
 * Both lookups share ColorOf, and both sprays look their colour up first and pass the result to
 * SprayColor.
 */
#include "garage/ColorPallete.h"

#include <string>

#include "garage/PaintPalettes.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void ColorPallete::Awake() {
  // The lists are filled before the palette registers, so whoever finds it through Instance sees
  // the final colours. A shared list replaces the scene's own even when it is empty.
  if (palettes) {
    myColors = palettes->myColors;
    myColorsGov = palettes->myColorsGov;
  }
  Instance.RegisterIfVacant(*this);
}

std::optional<Color> ColorPallete::GetColorAccordingToCode(int code) const {
  return ColorOf(myColors, code, "myColors");
}

std::optional<Color> ColorPallete::GetColorGovCar(int code) const { return ColorOf(myColorsGov, code, "myColorsGov"); }

std::optional<Color> ColorPallete::ColorOf(const std::vector<Color>& colors, int code, const char* list) const {
  // With 8 colours, codes 0 to 7 are found, while 8 and -1 give none.
  if (code >= 0 && static_cast<std::size_t>(code) < colors.size()) return colors[static_cast<std::size_t>(code)];
  // The list name is part of the warning's key, so the two lists are reported separately.
  GetLog().WarningOnce(std::string("ColorPallete.code.") + list,
                       "ColorPallete on " + Object().Path() + ": paint code " + std::to_string(code) + " is not in " +
                           list + " (" + std::to_string(colors.size()) +
                           " colours); the paint stays as it is; give the palette enough colours for the catalogue");
  return std::nullopt;
}

void ColorPallete::Spray(int code) { SprayColor(GetColorAccordingToCode(code)); }

void ColorPallete::SprayGovCar(int code) { SprayColor(GetColorGovCar(code)); }

void ColorPallete::SprayColor(std::optional<Color> color) {
  if (AudioSource* sound = spraySound.Get()) sound->Play();
  // An unknown code still gives sound and particles, in the material's last colour. The colour is
  // set before Play, so the new burst starts with it.
  if (sprayMaterial && color) sprayMaterial->color = *color;
  if (ParticleEmitter* particles = sprayParticles.Get()) {
    // A burst of its own for every spray, even while the last one is still in the air.
    particles->Rewind();
    particles->Play();
  }
}

void ColorPallete::Describe(TypeBuilder<ColorPallete>& type) {
  type.Field("palettes", &ColorPallete::palettes)
      .Field("myColors", &ColorPallete::myColors)
      .Field("myColorsGov", &ColorPallete::myColorsGov)
      .Field("spraySound", &ColorPallete::spraySound)
      .Field("sprayParticles", &ColorPallete::sprayParticles)
      .Field("sprayMaterial", &ColorPallete::sprayMaterial);
}

}  // namespace ravelmoor
