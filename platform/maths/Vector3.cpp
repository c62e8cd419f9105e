#include "platform/maths/Vector3.h"

#include <algorithm>
#include <numbers>

namespace ravelmoor {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  const Vector3 toTarget = target - current;
  const float distance = toTarget.Length();
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + toTarget / distance * maxDistance;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float lengths = std::sqrt(from.SquaredLength() * to.SquaredLength());
  if (lengths < 1e-15f) return 0.0f;
  const float cosine = std::clamp(Dot(from, to) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float unsignedAngle = Angle(from, to);
  // The cross product's direction along the axis gives the sense of the turn; ahead and behind
  // (a zero cross product) count as positive.
  const float sense = Dot(axis, Cross(from, to));
  return sense < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace ravelmoor
