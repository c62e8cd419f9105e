/*
 * Ties the fields of a catalogue entry to text names. The names are plain strings, so renaming a
 * member leaves its text name as it was.
 */
#include "garage/Environments.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void Environments::Describe(TypeBuilder<Environments>& type) {
  type.Field("enviornmentName", &Environments::enviornmentName)
      .Field("id", &Environments::id)
      .Field("price", &Environments::price)
      .Field("purchased", &Environments::purchased)
      .Field("selected", &Environments::selected)
      .Field("sceneToLoad", &Environments::sceneToLoad)
      .Field("headline", &Environments::headline);
}

}  // namespace ravelmoor
