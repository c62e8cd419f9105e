/*
 * Registers an image's fields by name, the shared graphic ones first; picture is not among them.
 */
#include "platform/ui/Image.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void Image::Describe(TypeBuilder<Image>& type) {
  DescribeGraphic(type);
  type.Field("fillAmount", &Image::fillAmount);
  type.Field("fillMethod", &Image::fillMethod);
}

}  // namespace ravelmoor
