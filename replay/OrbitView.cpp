/*
 * Keeps a yaw and a clamped pitch, changed by drags, arrow turns and idle drift, and derives the
 * camera's place and aim from them; Drag and Turn come before Advance in a frame, since Advance
 * reads and clears touched_.
 */
#include "replay/OrbitView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ravelmoor {
namespace {

// fmod keeps the sign of its input, so -30 comes back as -30 and is lifted to 330.
float Wrapped(float degrees) {
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

}  // namespace

void OrbitView::Drag(float acrossWidth, float acrossHeight) {
  yaw_ = Wrapped(yaw_ + acrossWidth * kDragTurn);
  // At half the yaw's rate: a full-height drag is worth 180 degrees before the clamp.
  pitch_ = std::clamp(pitch_ - acrossHeight * kDragTurn * 0.5f, kMinPitch, kMaxPitch);
  touched_ = true;
}

void OrbitView::Turn(float direction, float seconds) {
  if (direction == 0) return;
  yaw_ = Wrapped(yaw_ + direction * kKeyTurn * seconds);
  touched_ = true;
}

void OrbitView::Advance(float seconds) {
  if (touched_) {
    untouched_ = 0;
  } else {
    untouched_ += seconds;
    if (untouched_ >= kIdleAfter) yaw_ = Wrapped(yaw_ + kIdleTurn * seconds);
  }
  touched_ = false;
}

Vector3 OrbitView::Position(Vector3 target) const {
  constexpr float kRadians = std::numbers::pi_v<float> / 180;
  const float yaw = yaw_ * kRadians, pitch = pitch_ * kRadians;
  // Yaw 0 puts the camera behind the point (toward -z); a positive yaw swings it to the left,
  // so the view turns toward the right.
  const Vector3 away{-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
  return target + Vector3{0, kLookHeight, 0} + away * kDistance;
}

Quaternion OrbitView::Rotation(Vector3 target) const {
  return Quaternion::LookRotation(target + Vector3{0, kLookHeight, 0} - Position(target));
}

}  // namespace ravelmoor
