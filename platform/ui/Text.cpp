/*
 * Registers a label's fields by name, with the shared graphic fields ahead of its own.
 */
#include "platform/ui/Text.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void Text::Describe(TypeBuilder<Text>& type) {
  DescribeGraphic(type);
  type.Field("text", &Text::text);
  type.Field("fontSize", &Text::fontSize);
  type.Field("alignment", &Text::alignment);
}

}  // namespace ravelmoor
