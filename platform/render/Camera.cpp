/*
 * Turns a camera's fields and its object's transform into view and projection matrices and into
 * picking rays. Enabling and disabling enter and remove the camera in the render world, which also
 * answers which camera is rendering. Rays use the screen's own aspect, so they match the picture
 * when ProjectionMatrix is given that same aspect.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderWorld.h"

namespace ravelmoor {

void Camera::Describe(TypeBuilder<Camera>& type) {
  type.Field("orthographic", &Camera::orthographic);
  type.Field("orthographicSize", &Camera::orthographicSize);
  type.Field("fieldOfView", &Camera::fieldOfView);
  type.Field("nearClipPlane", &Camera::nearClipPlane);
  type.Field("farClipPlane", &Camera::farClipPlane);
  type.Field("backgroundColor", &Camera::backgroundColor);
  type.Field("depth", &Camera::depth);
  type.Field("keepInSight", &Camera::keepInSight);
}

void Camera::OnEnable() { GetEngine().GetRender().Add(*this); }
void Camera::OnDisable() { GetEngine().GetRender().Remove(*this); }

Camera* Camera::Rendering(Engine& engine) { return engine.GetRender().RenderingCamera(); }

float Camera::ScreenAspect() const {
  const Input& input = GetEngine().GetInput();
  // A screen without height counts as square, which avoids a division by zero.
  return input.ScreenHeight() > 0 ? static_cast<float>(input.ScreenWidth()) / input.ScreenHeight() : 1.0f;
}

Ray Camera::ScreenPointToRay(float x, float y) const {
  const Input& input = GetEngine().GetInput();
  // A size of zero is taken as one pixel so that the divisions below stay finite.
  const float width = static_cast<float>(input.ScreenWidth() > 0 ? input.ScreenWidth() : 1);
  const float height = static_cast<float>(input.ScreenHeight() > 0 ? input.ScreenHeight() : 1);
  const float aspect = width / height;
  // −1 at the left and bottom edges, +1 at the right and top.
  const float across = 2 * x / width - 1;
  // On a screen 600 high, y = 450 gives 0.5, halfway from the middle to the top.
  const float up = 2 * y / height - 1;
  const Transform& transform = GetTransform();
  const Quaternion rotation = transform.Rotation();
  if (orthographic) {
    // Orthographic rays are parallel: the pixel moves the starting point and leaves the direction
    // alone.
    const Vector3 local{across * orthographicSize * aspect, up * orthographicSize, nearClipPlane};
    return {transform.Position() + rotation * local, rotation * Vector3::Forward()};
  }
  // Dividing by 360 halves the angle as well as converting it to radians; 60 degrees gives tan
  // 30°, about 0.577.
  const float halfHeight = std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
  // At depth 1 the point can be scaled by nearClipPlane to land on the near plane; normalising it
  // first would start the ray short of that plane away from the centre.
  const Vector3 local{across * halfHeight * aspect, up * halfHeight, 1};
  return {transform.Position() + rotation * (local * nearClipPlane), (rotation * local).Normalized()};
}

Matrix4 Camera::ViewMatrix() const {
  const Transform& transform = GetTransform();
  return Matrix4::View(transform.Position(), transform.Rotation());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    // A size of 5 at aspect 1.6 shows 8 units to either side.
    const float halfWidth = orthographicSize * aspect;
    return Matrix4::Orthographic(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                                 farClipPlane);
  }
  return Matrix4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

}  // namespace ravelmoor
