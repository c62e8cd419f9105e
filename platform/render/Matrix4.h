#pragma once

#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

// A 4 × 4 matrix in column-major order, as OpenGL reads it: m[column * 4 + row].
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 Identity() { return {}; }
  // Scale, then rotate, then translate: the placement of an object in its parent.
  static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // From the world's left-handed axes to OpenGL's right-handed eye space, which looks down −z:
  // the inverse of the eye's placement followed by a flip of z.
  static Matrix4 View(Vector3 eyePosition, Quaternion eyeRotation);
  // Vertical field of view in degrees; depth maps near..far to −1..1.
  static Matrix4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  Matrix4 operator*(const Matrix4& other) const;
  Vector3 TransformPoint(Vector3 point) const;  // with the perspective divide
  float At(int row, int column) const { return m[column * 4 + row]; }
  float& At(int row, int column) { return m[column * 4 + row]; }
};

}  // namespace ravelmoor
