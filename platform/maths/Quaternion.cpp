/*
 * Builds, compares and blends rotations, taking and giving degrees but computing in radians. In a
 * product the rightmost factor turns a vector first; Euler and EulerAngles both rely on that order
 * and must change together. A quaternion and its negative are the same rotation, so comparing and
 * blending allow for opposite signs. Blended results are normalised again.
 */
#include "platform/maths/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ravelmoor {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

float WrapDegrees(float degrees) {
  // fmod keeps the sign, so −30 stays −30 and becomes 330. A tiny negative such as −1e-9 rounds to
  // exactly 360 when 360 is added, hence the last test.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

// From an orthonormal basis given as the images of x, y and z.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  const float m00 = right.x, m01 = up.x, m02 = forward.x;
  const float m10 = right.y, m11 = up.y, m12 = forward.y;
  const float m20 = right.z, m21 = up.z, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch computes one component from a square root and divides by s, four times that
  // component. Picking a large one keeps s away from 0: a half turn about x has trace −1 and w =
  // 0, so the x branch runs with s = 4.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  // A unit axis (the usual right, up or forward) would only be divided by 1.
  const Vector3 unit = axis.SquaredLength() == 1.0f ? axis : axis.Normalized();
  const float half = degrees * kDegreesToRadians * 0.5f;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
         AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3::Zero()) return Identity();
  Vector3 right = Vector3::Cross(up, f).Normalized();
  if (right == Vector3::Zero()) {
    // Looking straight along `up`: any right will do, pick one that keeps the turn small.
    right = Vector3::Cross(Vector3::Forward(), f).Normalized();
    // Reached when `up` and the view direction both lie along the z axis.
    if (right == Vector3::Zero()) right = Vector3::Right();
  }
  const Vector3 trueUp = Vector3::Cross(f, right);
  return FromBasis(right, trueUp, f);
}

Vector3 Quaternion::EulerAngles() const {
  // The rotation matrix of yaw * pitch * roll; see Euler().
  const Vector3 right = *this * Vector3::Right();
  const Vector3 up = *this * Vector3::Up();
  const Vector3 forward = *this * Vector3::Forward();
  const float m12 = forward.y, m02 = forward.x, m22 = forward.z;
  const float m10 = right.y, m11 = up.y, m00 = right.x, m20 = right.z;
  const float pitch = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  float yaw, roll;
  // Looking straight up or down, yaw and roll turn about the same line and can't be told apart, so
  // yaw takes the whole turn: pitch 90, yaw 50, roll 20 reads back as 90, 30, 0.
  if (std::abs(m12) < 0.9999f) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    yaw = std::atan2(-m20, m00);
    roll = 0.0f;
  }
  return {WrapDegrees(pitch * kRadiansToDegrees), WrapDegrees(yaw * kRadiansToDegrees),
          WrapDegrees(roll * kRadiansToDegrees)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // Rounding can push the dot product past 1, where acos gives NaN. The cut-off below makes angles
  // under about 0.16 degrees count as 0.
  const float dot = std::min(std::abs(Dot(a, b)), 1.0f);
  return dot > 0.999999f ? 0.0f : 2.0f * std::acos(dot) * kRadiansToDegrees;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  return Quaternion{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                    a.w + (b.w * sign - a.w) * t}
      .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float dot = Dot(a, b);
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  // Below about 3.6 degrees of turn sinTheta nears 0 and the division loses precision; a straight
  // blend is almost the same there.
  if (dot > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float theta = std::acos(std::min(dot, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3. The zero angle that would divide by 0 has
  // already returned.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace ravelmoor
