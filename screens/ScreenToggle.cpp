/*
 * Switches an object's active state for Show and Hide, falling back on the component's own object
 * when target is empty.
 */
#include "screens/ScreenToggle.h"

#include "platform/TypeBuilder.h"

namespace ravelmoor {

void ScreenToggle::SetShown(bool shown) {
  GameObject* screen = target ? target.Get() : &Object();
  screen->SetActive(shown);
}

void ScreenToggle::Describe(TypeBuilder<ScreenToggle>& type) {
  type.Field("target", &ScreenToggle::target);
  type.Method("Show", &ScreenToggle::Show).Method("Hide", &ScreenToggle::Hide);
}

}  // namespace ravelmoor
