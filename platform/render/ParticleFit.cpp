#include "platform/render/ParticleFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace ravelmoor {

ParticleFit ParticleFit::ForCamera(const Camera& camera) {
  ParticleFit fit;
  const Transform& transform = camera.Object().GetTransform();
  fit.active_ = true;
  fit.orthographic_ = camera.orthographic;
  fit.eye_ = transform.Position();
  fit.forward_ = transform.Rotation() * Vector3::Forward();
  fit.viewHeight_ = 2 * camera.orthographicSize;
  fit.viewHeightPerDepth_ = 2 * std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360);
  return fit;
}

FittedParticle ParticleFit::Fit(Vector3 position, float size, float alpha) const {
  if (!active_) return {size, 1};
  float fade = 1;
  float viewHeight = viewHeight_;
  if (!orthographic_) {
    const float depth = Vector3::Dot(position - eye_, forward_);
    fade = std::clamp((depth - kHiddenDepth) / (kFadeDepth - kHiddenDepth), 0.0f, 1.0f);
    viewHeight = std::max(depth, 0.0f) * viewHeightPerDepth_;
  }
  if (alpha * fade < kFaintest) return {0, 0};
  return {std::min(size, kMaxViewShare * viewHeight), fade};
}

}  // namespace ravelmoor
