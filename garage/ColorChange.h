#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
struct Players;

// The paint of a vehicle object: its primary and secondary materials take the colours of the
// catalogue entry's paint codes whenever the object is activated. In the garage view a tap on an
// owned vehicle sprays a random new paint job.
class ColorChange : public Component {
 public:
  int carId = 0;  // list position of the vehicle's catalogue entry
  bool govVehicle = false;
  // Each vehicle model has its own paint materials: setting one recolours every surface using it.
  Material* primaryMat = nullptr;
  Material* secondaryMat = nullptr;
  int pR = 0;  // current paint codes
  int sR = 0;
  int dPr = 0;  // factory paint codes
  int dSr = 0;

  void OnEnable() override;
  void OnTap() override;

  void AdjustColor();
  void AdjustColorGovtVehicle();
  bool IsDefaultColor() const { return sR == dSr && pR == dPr; }
  // Puts the factory paint back and saves.
  void DefaultColor();

  static void Describe(TypeBuilder<ColorChange>& type);

 private:
  // The catalogue entry at carId, or null with one warning.
  Players* Entry();
  void Apply();
  void SprayPrimary();
};

}  // namespace ravelmoor
