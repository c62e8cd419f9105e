/*
 * Records the latest pointer, key and screen state as events arrive, for the game to query.
 */
#include "platform/Input.h"

namespace ravelmoor {

bool Input::IsKeyHeld(std::string_view keyName) const { return keysHeld_.find(keyName) != keysHeld_.end(); }

void Input::PointerDown(float x, float y) {
  pointerHeld_ = true;
  pointerPosition_ = Vector3(x, y, 0);
}

void Input::PointerMove(float x, float y) { pointerPosition_ = Vector3(x, y, 0); }

// The position stays where the pointer was released.
void Input::PointerUp() { pointerHeld_ = false; }

void Input::SetKey(std::string_view keyName, bool held) {
  if (held) {
    keysHeld_.emplace(keyName);
  } else {
    // Erasing by string_view needs C++23, so a string is built here, unlike in the lookup.
    // Releasing a key that is not held does nothing.
    keysHeld_.erase(std::string(keyName));
  }
}

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

}  // namespace ravelmoor
