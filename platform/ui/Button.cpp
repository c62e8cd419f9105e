/*
 * Connects a button to operations on other components that are looked up by name. Awake tries each
 * binding and logs those that cannot work, and Click looks the receivers up again and calls them
 * in list order. Both rely on FindReceiver, so the check and the click follow the same rules.
 */
#include "platform/ui/Button.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

void ButtonBinding::Describe(TypeBuilder<ButtonBinding>& type) {
  type.Field("target", &ButtonBinding::target);
  type.Field("component", &ButtonBinding::component);
  type.Field("method", &ButtonBinding::method);
  type.Field("argument", &ButtonBinding::argument);
}

// Returns the first component on the target that has the operation, or null when the target is
// gone or nothing matches. An empty component name accepts a component of any type, so the order
// of components decides when several have the operation.
Component* Button::FindReceiver(const ButtonBinding& binding) const {
  GameObject* target = binding.target.Get();
  if (!target) return nullptr;
  for (const auto& component : target->Components()) {
    const TypeInfo& type = component->Type();
    if (!binding.component.empty() && type.name != binding.component) continue;
    if (type.FindMethod(binding.method)) return component.get();
  }
  return nullptr;
}

// Checked once when the button wakes, so a misspelt binding shows in the log before anyone taps.
void Button::Awake() {
  for (const ButtonBinding& binding : onClick) {
    if (Component* receiver = FindReceiver(binding)) {
      // Click prefers `call`, which takes no text, so the argument would be dropped silently.
      if (!binding.argument.empty() && receiver->Type().FindMethod(binding.method)->call) {
        GetLog().Error("Button " + Object().Path() + ": " + receiver->Type().name + "." + binding.method +
                       " takes no text, but its onClick entry gives the argument \"" + binding.argument + "\"");
      }
      continue;
    }
    const std::string where = binding.target ? binding.target->Path() : std::string("(no target)");
    GetLog().Error("Button " + Object().Path() + ": no component" +
                   (binding.component.empty() ? std::string() : " of type " + binding.component) + " on " + where +
                   " has an operation \"" + binding.method +
                   "\"; register it with TypeBuilder::Method or fix the onClick entry");
  }
}

void Button::Click() {
  if (!interactable) return;
  if (clickSound) GetEngine().GetUi().NotifyClicked(*this);
  // A bound operation may edit onClick or destroy this button's object; walk a stable count.
  const std::size_t count = onClick.size();
  // With three entries, a fourth added by the first operation waits for the next click; if only
  // one entry is left, the loop ends at i = 1.
  for (std::size_t i = 0; i < count && i < onClick.size(); ++i) {
    const ButtonBinding& binding = onClick[i];
    // An entry without a receiver is skipped quietly and the rest still run.
    if (Component* receiver = FindReceiver(binding)) {
      const MethodInfo& operation = *receiver->Type().FindMethod(binding.method);
      if (operation.call) {
        operation.call(*receiver);
      } else {
        operation.callWithText(*receiver, binding.argument);
      }
    }
  }
}

Color Button::CurrentTint(bool pressed) const {
  // Comes first, so a button shown as current keeps the default colour even when it is pressed or
  // not interactable.
  if (ShownCurrent()) return {};
  if (!interactable) return disabledTint;
  if (pressed) return pressedTint;
  return {};
}

void Button::Describe(TypeBuilder<Button>& type) {
  type.Field("interactable", &Button::interactable);
  type.Field("onClick", &Button::onClick);
  type.Field("pressedTint", &Button::pressedTint);
  type.Field("disabledTint", &Button::disabledTint);
  type.Field("pressedOffset", &Button::pressedOffset);
  type.Field("cancelShortcut", &Button::cancelShortcut);
  type.Field("focusable", &Button::focusable);
  type.Field("defaultFocus", &Button::defaultFocus);
  type.Field("marksCurrent", &Button::marksCurrent);
  type.Field("currentFrame", &Button::currentFrame);
  type.Field("clickSound", &Button::clickSound);
  // Registered by name, so another button's onClick entry can name "Click" and trigger this one.
  type.Method("Click", &Button::Click);
}

}  // namespace ravelmoor
