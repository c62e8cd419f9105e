/*
 * Ties the environment list to the text name the type system knows it by.
 */
#include "garage/EnviornmentData.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void EnviornmentData::Describe(TypeBuilder<EnviornmentData>& type) {
  type.Field("enviornments", &EnviornmentData::enviornments);
}

}  // namespace ravelmoor
