#pragma once

#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/maths/Color.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The paint colours designers choose, shared by every scene's palette: paint code n of an
// ordinary vehicle is myColors[n], of a government vehicle myColorsGov[n].
struct PaintPalettes : DataAsset {
  std::vector<Color> myColors;
  std::vector<Color> myColorsGov;

  static void Describe(TypeBuilder<PaintPalettes>& type);
};

}  // namespace ravelmoor
