/*
 * Fits an orthographic light view around the part of the camera's view that receives shadows, and
 * owns the depth texture drawn through it. The matrix from LightViewProjection has to serve both
 * the casters drawn after BeginPass and the lit shader's lookup after BindForSampling, or shadows
 * land in the wrong place.
 */
#include "platform/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace ravelmoor {
namespace {

// Casters this far behind the covered region (toward the sun) still throw their shadows in.
constexpr float kCasterMargin = 200;

}  // namespace

ShadowMap::ShadowMap() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The lit shader's sampler2DShadow needs comparison mode: a lookup gives 1 where the fragment is
  // no farther from the light than the stored depth. Filters wait for BindForSampling; until then
  // the default mipmapped filter leaves this one-level texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

Matrix4 ShadowMap::LightViewProjection(const Camera& camera, float aspect, float distance, Quaternion lightRotation) {
  // The camera's view from its near plane out to the shadow distance, as eight corners.
  const Transform& eye = camera.Object().GetTransform();
  const Vector3 eyePosition = eye.Position();
  const Quaternion eyeRotation = eye.Rotation();
  const float nearDepth = camera.nearClipPlane;
  // Keeps the slice at least 0.01 deep even when the shadow distance is nearer than the near
  // plane.
  const float farDepth = std::max(nearDepth + 0.01f, std::min(camera.farClipPlane, distance));
  Vector3 corners[8];
  int count = 0;
  for (float depth : {nearDepth, farDepth}) {
    // Dividing by 360 halves the angle and turns degrees to radians: 60 degrees at depth 10 gives
    // 10 * tan(30°), about 5.77.
    const float halfHeight = camera.orthographic
                                 ? camera.orthographicSize
                                 : depth * std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f);
    const float halfWidth = halfHeight * aspect;
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        corners[count++] = eyePosition + eyeRotation * Vector3{sx * halfWidth, sy * halfHeight, depth};
      }
    }
  }
  // A sphere around the corners keeps its size as the camera turns, and rounding the radius up
  // hides float noise, so the texel size holds still.
  Vector3 center;
  for (const Vector3& corner : corners) center += corner / 8.0f;
  float radius = 0;
  for (const Vector3& corner : corners) radius = std::max(radius, Vector3::Distance(corner, center));
  radius = std::ceil(radius);

  const Vector3 right = lightRotation * Vector3::Right();
  const Vector3 up = lightRotation * Vector3::Up();
  const Vector3 forward = lightRotation * Vector3::Forward();
  // With radius 64 a texel is 128 / 2048 = 0.0625 units, so a centre 10.04 across moves to 161
  // texels, 10.0625.
  const float texel = 2 * radius / kSize;
  const float across = Vector3::Dot(center, right), upward = Vector3::Dot(center, up);
  center += right * (std::round(across / texel) * texel - across) + up * (std::round(upward / texel) * texel - upward);

  // Seen from this eye the sphere spans depths 200 to 2 * radius + 200, which leaves the first 200
  // for casters outside it.
  const Vector3 lightEye = center - forward * (radius + kCasterMargin);
  return Matrix4::Orthographic(-radius, radius, -radius, radius, 0, 2 * radius + kCasterMargin) *
         Matrix4::View(lightEye, lightRotation);
}

// Leaves its framebuffer and viewport set, so the caller must set its own afterwards. The clear
// needs depth writes enabled.
void ShadowMap::BeginPass() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindForSampling(int textureUnit, bool soft) {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + textureUnit));
  glBindTexture(GL_TEXTURE_2D, texture_);
  const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace ravelmoor
