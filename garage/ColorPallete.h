#pragma once

#include <optional>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"
#include "platform/maths/Color.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
struct PaintPalettes;

// The paint colours of a scene's vehicles and the spray that shows a repaint. One palette per
// scene that shows painted vehicles; the first live one is Instance, and it leaves the slot
// with its scene.
class ColorPallete : public Component {
 public:
  inline static SingletonSlot<ColorPallete> Instance;

  // When set, its lists replace myColors and myColorsGov at Awake, so every scene paints alike.
  PaintPalettes* palettes = nullptr;
  std::vector<Color> myColors;     // ordinary vehicles: paint code n is myColors[n]
  std::vector<Color> myColorsGov;  // government vehicles
  Ref<AudioSource> spraySound;
  Ref<ParticleEmitter> sprayParticles;
  Material* sprayMaterial = nullptr;  // the spray particles' paint, recoloured at every spray

  // Registers before the objects after it in the scene wake, so their paint finds it.
  void Awake() override;

  // The colour of a paint code, or none (with one warning) for a code outside the palette, which
  // only a save file from another catalogue or palette can bring.
  std::optional<Color> GetColorAccordingToCode(int code) const;
  std::optional<Color> GetColorGovCar(int code) const;
  void Spray(int code);
  void SprayGovCar(int code);

  static void Describe(TypeBuilder<ColorPallete>& type);

 private:
  std::optional<Color> ColorOf(const std::vector<Color>& colors, int code, const char* list) const;
  void SprayColor(std::optional<Color> color);
};

}  // namespace ravelmoor
