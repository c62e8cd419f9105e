#pragma once

#include <cstdint>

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
// number of fragments however close they come. A block's edge is capped to a share of the view's
// height at its depth; a block near a perspective camera fades out and, nearer still, is not
// drawn; one too faint to see is not drawn either. And an emitter whose blocks together would
// cover more of the frame than its budget is thinned: an even spread of its blocks is drawn, each
// more opaque, so that a fireball in front of the camera still shows as a few large blocks of fire
// drawn about once, not as a wall of dozens drawn over each other.
class ParticleFit {
 public:
  // A block's edge covers at most this share of the view's height.
  static constexpr float kMaxViewShare = 0.5f;
  // Metres from a perspective camera's eye, along its view: fully drawn beyond kFadeDepth, gone
  // before kHiddenDepth (the third-person camera rides about 6 m from the player).
  static constexpr float kFadeDepth = 3;
  static constexpr float kHiddenDepth = 1;
  // Opacity under which a block is not drawn: below one step of an 8-bit channel on most of what
  // lies behind it.
  static constexpr float kFaintest = 0.02f;
  // Frames' worth of area one emitter's blocks may cover together, overlaps counted each time.
  static constexpr float kEmitterCoverage = 0.25f;
  // A thinned block is made at most this opaque, unless it was more to begin with, so that the
  // few blocks left of a fireball still show what lies behind them.
  static constexpr float kThickest = 0.75f;

  // Draws every particle as it is.
  ParticleFit() = default;
  // `aspect` is the frame's width over its height.
  static ParticleFit ForCamera(const Camera& camera, float aspect);

  // `alpha` is the block's opacity before fitting.
  FittedParticle Fit(Vector3 position, float size, float alpha) const;
  // The share of the frame a block of edge `size` at `position` covers, about: as seen along a
  // diagonal, where a cube shows most.
  float Coverage(Vector3 position, float size) const;
  // The share of an emitter's blocks drawn when together they would cover `coverage`.
  static float KeptShare(float coverage);
  // Whether the block of `serial` is among the `kept` share drawn: a low-discrepancy choice, so
  // the kept blocks are spread evenly over the emitter's life and a smaller share keeps a subset
  // of a larger one (as the share eases, only the blocks at its edge come or go).
  static bool Keeps(std::uint32_t serial, float kept);
  // The opacity that lets the `kept` share of blocks of `alpha` build up about as solid a cloud
  // as all of them would.
  static float Thickened(float alpha, float kept);

 private:
  float ViewHeightAt(Vector3 position) const;

  bool active_ = false;
  bool orthographic_ = false;
  Vector3 eye_, forward_;
  float aspect_ = 1;
  float viewHeight_ = 0;          // orthographic: world units
  float viewHeightPerDepth_ = 0;  // perspective: world units per unit of depth
};

}  // namespace ravelmoor
