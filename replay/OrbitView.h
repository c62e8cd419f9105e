#pragma once

#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

// A camera circling a point, as a replay's free view: a drag or the arrow keys turn it, and left
// alone for a moment it keeps turning slowly on its own, so a chase watched hands-off still moves.
class OrbitView {
 public:
  static constexpr float kDistance = 16;
  static constexpr float kLookHeight = 1;    // above the point, where the camera looks
  static constexpr float kDragTurn = 360;    // degrees for a drag across the whole screen
  static constexpr float kKeyTurn = 90;      // degrees a second with an arrow held
  static constexpr float kIdleTurn = 12;     // degrees a second on its own
  static constexpr float kIdleAfter = 1.5f;  // seconds untouched before it turns on its own
  static constexpr float kMinPitch = 8, kMaxPitch = 70;

  // A drag by this share of the screen's width and height (right and up positive).
  void Drag(float acrossWidth, float acrossHeight);
  // An arrow key held for this frame: -1 left, +1 right; 0 none.
  void Turn(float direction, float seconds);
  // Ends a frame of this many real seconds, turning on its own when untouched for long enough.
  void Advance(float seconds);

  float Yaw() const { return yaw_; }
  float Pitch() const { return pitch_; }
  Vector3 Position(Vector3 target) const;
  Quaternion Rotation(Vector3 target) const;

 private:
  float yaw_ = 0;  // degrees about y; 0 is behind the point looking along +z
  float pitch_ = 28;
  float untouched_ = 0;
  bool touched_ = false;  // in this frame
};

}  // namespace ravelmoor
