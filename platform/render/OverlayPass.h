#pragma once

namespace ravelmoor {

// The drawable area of one frame, in pixels.
struct Viewport {
  int width = 0;
  int height = 0;
};

// Something drawn over the finished 3D frame in screen space (the user interface, the touch
// controls). The renderer calls Draw once per rendered frame, in the order passes were added,
// with the GL context current, depth testing off and alpha blending on.
class OverlayPass {
 public:
  virtual ~OverlayPass() = default;
  virtual void Draw(const Viewport& viewport) = 0;
};

}  // namespace ravelmoor
