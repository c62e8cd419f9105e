/*
 * Builds the placement, view and projection matrices and applies them to points. Vectors are
 * columns, so in a product the right-hand matrix acts first: projection * view * model. Each
 * builder starts from the identity and writes only the elements that differ.
 */
#include "platform/render/Matrix4.h"

#include <cmath>
#include <numbers>

namespace ravelmoor {

Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // Each column is where a unit axis of the object ends up, so scaling the rotated axis applies
  // the scale before the rotation.
  const Vector3 axes[3] = {rotation * Vector3::Right() * scale.x, rotation * Vector3::Up() * scale.y,
                           rotation * Vector3::Forward() * scale.z};
  Matrix4 result;
  for (int column = 0; column < 3; ++column) {
    result.At(0, column) = axes[column].x;
    result.At(1, column) = axes[column].y;
    result.At(2, column) = axes[column].z;
  }
  result.At(0, 3) = position.x;
  result.At(1, 3) = position.y;
  result.At(2, 3) = position.z;
  return result;
}

Matrix4 Matrix4::View(Vector3 eyePosition, Quaternion eyeRotation) {
  const Vector3 right = eyeRotation * Vector3::Right();
  const Vector3 up = eyeRotation * Vector3::Up();
  const Vector3 forward = eyeRotation * Vector3::Forward();
  Matrix4 result;
  // Rows are the eye's axes; the third row is negated forward, the flip into eye space.
  const Vector3 rows[3] = {right, up, -forward};
  for (int row = 0; row < 3; ++row) {
    result.At(row, 0) = rows[row].x;
    result.At(row, 1) = rows[row].y;
    result.At(row, 2) = rows[row].z;
    // Moves the eye to the origin: the eye's own position gives 0 in each row.
    result.At(row, 3) = -Vector3::Dot(rows[row], eyePosition);
  }
  return result;
}

Matrix4 Matrix4::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  // Dividing by 360 halves the angle while converting to radians: 60 degrees gives tan 30° = 0.577
  // and a focal length of 1.732.
  const float focal = 1.0f / std::tan(fieldOfViewDegrees * std::numbers::pi_v<float> / 360.0f);
  Matrix4 result;
  // The identity's 1 has to go, so that w becomes −z alone, the distance in front of the eye. With
  // near 1 and far 3, the depth row is −2z − 3: z = −1 gives −1 / 1 = −1, and z = −3 gives 3 / 3 =
  // 1.
  result.m[15] = 0;
  result.At(0, 0) = focal / aspect;
  result.At(1, 1) = focal;
  result.At(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  result.At(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  result.At(3, 2) = -1;
  return result;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Matrix4 result;
  result.At(0, 0) = 2 / (right - left);
  result.At(1, 1) = 2 / (top - bottom);
  result.At(2, 2) = -2 / (farPlane - nearPlane);
  result.At(0, 3) = -(right + left) / (right - left);
  result.At(1, 3) = -(top + bottom) / (top - bottom);
  result.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return result;
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
  Matrix4 result;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += At(row, k) * other.At(k, column);
      result.At(row, column) = sum;
    }
  }
  return result;
}

Vector3 Matrix4::TransformPoint(Vector3 point) const {
  float out[4];
  for (int row = 0; row < 4; ++row) {
    out[row] = At(row, 0) * point.x + At(row, 1) * point.y + At(row, 2) * point.z + At(row, 3);
  }
  // A point in the eye's plane has w = 0 under a perspective matrix; it is left undivided rather
  // than turned into infinities.
  const float w = out[3] != 0 ? out[3] : 1;
  return {out[0] / w, out[1] / w, out[2] / w};
}

}  // namespace ravelmoor
