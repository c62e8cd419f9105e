#include "screens/GFX.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void GFX::Describe(TypeBuilder<GFX>& type) {
  type.Field("shadows", &GFX::shadows).Field("resolution", &GFX::resolution);
}

}  // namespace ravelmoor
