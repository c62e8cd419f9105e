#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Input;
class Log;
class TouchButton;

// The on-screen touch controls layer as the game asks it: is the button of this name held?
// The buttons themselves are TouchButton components on a canvas; they join while running.
class TouchControls {
 public:
  TouchControls(const Input& input, Log& log) : input_(input), log_(log) {}

  // Held when any running touch button of this name is held. A name with no button on screen
  // logs one warning and counts as not held.
  bool IsHeld(std::string_view buttonName);

  // Whether a running touch button is held by this key: then the key is that control's (the
  // south button brakes in a run rather than pressing a focused button).
  bool ClaimsKey(std::string_view keyName) const;

  // Whether a finger at this screen point is on any running touch control.
  bool Covers(Vector3 point) const;

  void Add(TouchButton& button);
  void Remove(TouchButton& button);

 private:
  const Input& input_;
  Log& log_;
  std::vector<TouchButton*> buttons_;
  std::vector<std::string> namesReportedMissing_;
};

}  // namespace ravelmoor
