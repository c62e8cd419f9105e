/*
 * Answers the game's questions about touch controls by walking a list of registered buttons, which
 * TouchButton joins and leaves through Add and Remove. The list holds plain pointers and owns
 * nothing.
 */
#include "platform/ui/TouchControls.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/ui/TouchButton.h"

namespace ravelmoor {

bool TouchControls::Covers(Vector3 point) const {
  return std::any_of(buttons_.begin(), buttons_.end(),
                     [point](const TouchButton* button) { return button->Covers(point); });
}

bool TouchControls::IsHeld(std::string_view buttonName) {
  bool found = false;
  for (const TouchButton* button : buttons_) {
    if (button->Name() != buttonName) continue;
    if (button->IsHeld(input_)) return true;
    // Reached for a button that exists but is not held; the search goes on, since another of the
    // same name may be.
    found = true;
  }
  // A reported name stays in the list, so a query repeated every frame logs once.
  if (!found && std::find(namesReportedMissing_.begin(), namesReportedMissing_.end(), buttonName) ==
                    namesReportedMissing_.end()) {
    namesReportedMissing_.emplace_back(buttonName);
    log_.Warning("TouchControls: no touch button named \"" + std::string(buttonName) +
                 "\" is on screen; add a TouchButton with that buttonName to an active canvas");
  }
  return false;
}

bool TouchControls::ClaimsKey(std::string_view keyName) const {
  for (const TouchButton* button : buttons_) {
    if (std::find(button->keys.begin(), button->keys.end(), keyName) != button->keys.end()) return true;
  }
  return false;
}

void TouchControls::Add(TouchButton& button) {
  // A second Add of the same button changes nothing, so one Remove is enough.
  if (std::find(buttons_.begin(), buttons_.end(), &button) == buttons_.end()) buttons_.push_back(&button);
}

void TouchControls::Remove(TouchButton& button) { std::erase(buttons_, &button); }

}  // namespace ravelmoor
