#pragma once

#include <cmath>

#include "platform/maths/Vector3.h"

namespace ravelmoor {

// A rotation. Orientation angles are degrees about x, y and z, applied z first, then x, then y
// (roll, then pitch, then yaw), so that the yaw alone decides the compass heading.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
  // A zero forward gives the identity.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

  // Orientation angles in degrees, each in [0, 360).
  Vector3 EulerAngles() const;

  // Inline: every transform question and every wheel of every vehicle asks these each step.
  constexpr Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(q × v) + 2 q × (q × v), with q the vector part.
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;

  constexpr Quaternion Inverse() const {
    const float norm = Dot(*this, *this);
    if (norm <= 0) return Identity();
    return {-x / norm, -y / norm, -z / norm, w / norm};
  }
  Quaternion Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-12f) return Identity();
    return {x / length, y / length, z / length, w / length};
  }
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  // Angle in degrees between two rotations; 0 when they are within float noise of each other.
  static float Angle(Quaternion a, Quaternion b);
  // Normalised linear interpolation along the shorter way; t is clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  // Spherical interpolation along the shorter way; t is clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from toward to by at most maxDegrees; lands exactly on `to` when closer.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

}  // namespace ravelmoor
