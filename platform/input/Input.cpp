/*
 * Holds the latest state of the pointer, touches, keys and stick, written by the feeding methods
 * and read by the game through const queries. Finger events go two ways: each updates the touch
 * list, and those of the one finger that holds the pointer also go on to the pointer methods.
 * Presses are counted as well as held, so a reader that compares counts between frames sees what
 * began and ended in between.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"

namespace ravelmoor {

// Mostly nothing is held, and then no name needs hashing.
bool Input::IsKeyHeld(std::string_view keyName) const {
  return !keysHeld_.empty() && keysHeld_.find(keyName) != keysHeld_.end();
}

// The count outlives the key's release, as SetKey erases the name from the held set alone. A key
// not pressed yet reads 0.
std::uint32_t Input::KeyPressCount(std::string_view keyName) const {
  const auto found = keyPresses_.find(keyName);
  return found == keyPresses_.end() ? 0 : found->second;
}

namespace {

// The keys' push when one side is held, otherwise the stick beyond its dead zone.
float AxisValue(int keys, float stick) {
  if (keys != 0) return static_cast<float>(keys);
  const float beyondDeadZone = std::abs(stick) - Input::kStickDeadZone;
  if (beyondDeadZone <= 0) return 0;
  // Rescaled so that the value rises from 0 at the dead zone's edge instead of jumping: a stick at
  // 0.6 gives (0.6 − 0.2) / 0.8 = 0.5.
  return std::copysign(std::min(1.0f, beyondDeadZone / (1 - Input::kStickDeadZone)), stick);
}

}  // namespace

float Input::GetAxis(std::string_view axisName) const {
  if (axisName == "Horizontal") {
    const int keys = (IsKeyHeld("Right") || IsKeyHeld("D") ? 1 : 0) - (IsKeyHeld("Left") || IsKeyHeld("A") ? 1 : 0);
    return AxisValue(keys, stickX_);
  }
  if (axisName == "Vertical") {
    const int keys = (IsKeyHeld("Up") || IsKeyHeld("W") ? 1 : 0) - (IsKeyHeld("Down") || IsKeyHeld("S") ? 1 : 0);
    return AxisValue(keys, stickY_);
  }
  if (log_ && !warnedUnknownAxis_) {
    warnedUnknownAxis_ = true;
    log_->Warning("no input axis named \"" + std::string(axisName) +
                  "\"; it reads 0 (the axes are \"Horizontal\" and \"Vertical\")");
  }
  return 0;
}

void Input::PointerDown(float x, float y) {
  pointerPosition_ = Vector3(x, y, 0);
  // A second press while held moves the pointer but is not counted, so one press pairs with one
  // release.
  if (pointerHeld_) return;
  pointerHeld_ = true;
  ++pressCount_;
  lastPressPosition_ = pointerPosition_;
}

void Input::PointerMove(float x, float y) { pointerPosition_ = Vector3(x, y, 0); }

// The position stays where the pointer was released.
void Input::PointerUp() {
  if (!pointerHeld_) return;
  pointerHeld_ = false;
  ++releaseCount_;
  lastReleasePosition_ = pointerPosition_;
}

void Input::TouchAt(std::int64_t finger, float x, float y) {
  for (int i = 0; i < touchCount_; ++i) {
    if (touches_[i].finger == finger) {
      touches_[i].position = Vector3(x, y, 0);
      return;
    }
  }
  // A finger not in the list is added even when it arrives by a move; with the list full it is
  // dropped.
  if (touchCount_ < kMaxTouches) touches_[touchCount_++] = {finger, Vector3(x, y, 0)};
}

void Input::TouchUp(std::int64_t finger) {
  for (int i = 0; i < touchCount_; ++i) {
    if (touches_[i].finger == finger) {
      // The rest keep their order: the latest finger down is the last.
      std::copy(touches_.begin() + i + 1, touches_.begin() + touchCount_, touches_.begin() + i);
      --touchCount_;
      return;
    }
  }
}

void Input::FingerDown(std::int64_t finger, float x, float y) {
  TouchAt(finger, x, y);
  // Later fingers are touches only. When the first one lifts, those still down do not take the
  // pointer over; the next finger put down does.
  if (primaryFingerHeld_) return;
  primaryFingerHeld_ = true;
  primaryFinger_ = finger;
  PointerDown(x, y);
}

void Input::FingerMove(std::int64_t finger, float x, float y) {
  TouchAt(finger, x, y);
  if (primaryFingerHeld_ && finger == primaryFinger_) PointerMove(x, y);
}

void Input::FingerUp(std::int64_t finger) {
  TouchUp(finger);
  if (!primaryFingerHeld_ || finger != primaryFinger_) return;
  primaryFingerHeld_ = false;
  PointerUp();
}

void Input::SetKey(std::string_view keyName, bool held) {
  if (held) {
    // Insertion succeeds only for a key that was up, so repeated down events while it is held
    // count as one press.
    if (keysHeld_.emplace(keyName).second) ++keyPresses_.try_emplace(std::string(keyName), 0).first->second;
  } else {
    keysHeld_.erase(std::string(keyName));
  }
}

Input::PointerState Input::Pointer() const {
  return {pointerHeld_, pressCount_, releaseCount_, pointerPosition_, lastPressPosition_, lastReleasePosition_};
}

// Writes the fields directly, since going through PointerDown and PointerUp would advance the
// counts being restored.
void Input::RestorePointer(const PointerState& state) {
  pointerHeld_ = state.held;
  pressCount_ = state.presses;
  releaseCount_ = state.releases;
  pointerPosition_ = state.position;
  lastPressPosition_ = state.lastPress;
  lastReleasePosition_ = state.lastRelease;
}

void Input::SetStickX(float deflection) { stickX_ = std::clamp(deflection, -1.0f, 1.0f); }

void Input::SetStickY(float deflection) { stickY_ = std::clamp(deflection, -1.0f, 1.0f); }

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

}  // namespace ravelmoor
