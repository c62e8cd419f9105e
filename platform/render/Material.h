#pragma once

#include "platform/content/DataAsset.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Color.h"

namespace ravelmoor {

// A surface look shared by reference (content/data/NAME.json, {"type": "Material", ...}):
// every renderer that names the asset draws with its colour as it is at draw time, so setting
// `color` recolours them all (a paint job, a spray).
class Material : public DataAsset {
 public:
  Color color{0.8f, 0.8f, 0.8f, 1};

  static void Describe(TypeBuilder<Material>& type) { type.Field("color", &Material::color); }
};

}  // namespace ravelmoor
