#pragma once

#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Camera;

// A particle's block as it is drawn: its edge in world units and how much of its opacity it
// keeps. A fade of 0 means it is not drawn at all.
struct FittedParticle {
  float size = 0;
  float fade = 1;
};

// Fits particles to the camera that draws them, so that blended smoke and fire cost a bounded
// number of fragments however close they come: a block's edge is capped to a share of the view's
// height at its depth, a block near a perspective camera fades out and, nearer still, is not
// drawn, and one too faint to see is not drawn either.
class ParticleFit {
 public:
  // A block's edge covers at most this share of the view's height (a third person camera's view
  // is about 6.5 m tall at the player).
  static constexpr float kMaxViewShare = 0.1f;
  // Metres from a perspective camera's eye, along its view: fully drawn beyond kFadeDepth, gone
  // before kHiddenDepth.
  static constexpr float kFadeDepth = 5;
  static constexpr float kHiddenDepth = 2;
  // Opacity under which a block is not drawn: below one step of an 8-bit channel on most of what
  // lies behind it.
  static constexpr float kFaintest = 0.02f;

  // Draws every particle as it is.
  ParticleFit() = default;
  static ParticleFit ForCamera(const Camera& camera);

  // `alpha` is the block's opacity before fitting.
  FittedParticle Fit(Vector3 position, float size, float alpha) const;

 private:
  bool active_ = false;
  bool orthographic_ = false;
  Vector3 eye_, forward_;
  float viewHeight_ = 0;          // orthographic: world units
  float viewHeightPerDepth_ = 0;  // perspective: world units per unit of depth
};

}  // namespace ravelmoor
