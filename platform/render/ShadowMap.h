#pragma once

#include "platform/maths/Quaternion.h"
#include "platform/render/Matrix4.h"

namespace ravelmoor {

class Camera;

// The sun's depth picture of the scene near the camera: one depth texture and its framebuffer.
// Needs a current GL context.
class ShadowMap {
 public:
  static constexpr int kSize = 2048;  // texels along each edge

  ShadowMap();
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // The light's view and projection covering what `camera` sees out to `distance` world units,
  // for light shining along `lightRotation`'s forward. The covered square moves in whole texels
  // so that shadow edges do not crawl as the camera moves.
  static Matrix4 LightViewProjection(const Camera& camera, float aspect, float distance, Quaternion lightRotation);

  // Binds the depth target and clears it; the caller draws the casters.
  void BeginPass();
  // Hard: one comparison per pixel; soft: filtered comparisons.
  void BindForSampling(int textureUnit, bool soft);
  unsigned Texture() const { return texture_; }

 private:
  unsigned texture_ = 0;
  unsigned framebuffer_ = 0;
};

}  // namespace ravelmoor
