/*
 * Works out how large, how opaque and how numerous an emitter's blocks may be for one camera.
 * ForCamera captures the view, and Fit and Coverage then measure single blocks against it. The
 * coverages of an emitter's blocks, added up, go to KeptShare, whose share drives both Keeps and
 * Thickened, so the blocks left out are made up for by denser ones.
 */
#include "platform/render/ParticleFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace ravelmoor {
namespace {

// A cube seen along its diagonal covers a hexagon of √3 times its face.
constexpr float kCubeSilhouette = 1.732f;

}  // namespace

ParticleFit ParticleFit::ForCamera(const Camera& camera, float aspect) {
  ParticleFit fit;
  const Transform& transform = camera.Object().GetTransform();
  fit.active_ = true;
  fit.orthographic_ = camera.orthographic;
  fit.eye_ = transform.Position();
  fit.forward_ = transform.Rotation() * Vector3::Forward();
  fit.aspect_ = std::max(aspect, 1e-3f);
  fit.viewHeight_ = 2 * camera.orthographicSize;
  // Dividing by 360 turns degrees into radians and halves the angle at once. A 60 degree view is 2
  // * tan(30°), about 1.15 units high per unit of depth.
  fit.viewHeightPerDepth_ = 2 * std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360);
  return fit;
}

float ParticleFit::ViewHeightAt(Vector3 position) const {
  if (orthographic_) return viewHeight_;
  // Points behind the eye get height 0 rather than a negative one.
  return std::max(Vector3::Dot(position - eye_, forward_), 0.0f) * viewHeightPerDepth_;
}

FittedParticle ParticleFit::Fit(Vector3 position, float size, float alpha) const {
  if (!active_) return {size, 1};
  float fade = 1;
  if (!orthographic_) {
    const float depth = Vector3::Dot(position - eye_, forward_);
    // Linear between the two depths: at depth 2 the fade is (2 - 1) / (3 - 1) = 0.5.
    fade = std::clamp((depth - kHiddenDepth) / (kFadeDepth - kHiddenDepth), 0.0f, 1.0f);
  }
  if (alpha * fade < kFaintest) return {0, 0};
  return {std::min(size, kMaxViewShare * ViewHeightAt(position)), fade};
}

float ParticleFit::Coverage(Vector3 position, float size) const {
  if (!active_) return 0;
  const float viewHeight = ViewHeightAt(position);
  if (viewHeight <= 0) return 0;
  const float share = size / viewHeight;
  // The frame is `aspect` view heights wide, so its area is `aspect` in units of squared height. A
  // block a tenth of the height in a 2:1 frame covers 0.01 * 1.732 / 2, about 0.009.
  return share * share * kCubeSilhouette / aspect_;
}

float ParticleFit::KeptShare(float coverage) {
  return coverage > kEmitterCoverage ? kEmitterCoverage / coverage : 1.0f;
}

bool ParticleFit::Keeps(std::uint32_t serial, float kept) {
  if (kept >= 1) return true;
  // Serial times the golden ratio, modulo 1: consecutive serials land far apart.
  const float spread = static_cast<float>(serial * 2654435769u) / 4294967296.0f;
  // The 32-bit product wraps, which is the modulo. Serials 1 and 2 give about 0.62 and 0.24, so a
  // share of 0.25 draws the second and not the first.
  return spread < kept;
}

float ParticleFit::Thickened(float alpha, float kept) {
  if (kept >= 1 || alpha >= 1) return alpha;
  // Seen through n layers of alpha a, 1 − (1 − a)^n shows; kept·n layers need 1 − (1 − a)^(1/kept).
  const float thickened = 1 - std::pow(1 - std::clamp(alpha, 0.0f, 1.0f), 1 / std::max(kept, 1e-3f));
  // Alpha 0.3 at a share of 0.25 gives 1 - 0.7^4, about 0.76, and is held to 0.75; a block that
  // began at 0.9 stays at 0.9.
  return std::min(thickened, std::max(alpha, kThickest));
}

}  // namespace ravelmoor
