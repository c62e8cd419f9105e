#pragma once

#include <cstdint>

#include "platform/render/OverlayPass.h"

namespace ravelmoor {

class Engine;

// How often the game in a window draws, for the battery's sake: a run in play at the player's
// frame rate (the settings' 30 or 60, at most the game's own target), every other screen at no
// more than 30 frames a second and only when its picture can have changed since it was drawn.
class FramePacing {
 public:
  static constexpr int kStillScreenRate = 30;

  // The frames a second the coming frame is paced at.
  static int Rate(Engine& engine);
  // Whether the frame just run can look other than the one on show: game time moved (the
  // scene), the camera moved, the interface's draw list differs, the frame changed size, or the
  // window asks.
  bool PictureChanged(Engine& engine, Viewport frame, bool windowAsks);

 private:
  bool drawn_ = false;
  double shownGameTime_ = 0;
  std::uint64_t shownInterface_ = 0;
  std::uint64_t shownView_ = 0;
  Viewport shownFrame_;
};

}  // namespace ravelmoor
