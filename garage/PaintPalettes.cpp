/*
 * Registers both paint lists with the type system under the names content files use.
 */
#include "garage/PaintPalettes.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void PaintPalettes::Describe(TypeBuilder<PaintPalettes>& type) {
  type.Field("myColors", &PaintPalettes::myColors).Field("myColorsGov", &PaintPalettes::myColorsGov);
}

}  // namespace ravelmoor
