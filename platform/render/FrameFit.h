#pragma once

#include <optional>

#include "platform/render/OverlayPass.h"
#include "platform/render/RenderSettings.h"

namespace ravelmoor {

// Where the game's frame sits in a window of another size: scaled by one factor to fill as much
// as it can, centred, with black bars on the two sides it does not reach (letterboxing).
// Positions are in pixels from the bottom-left corner of each.
struct FrameFit {
  float scale = 1;
  float offsetX = 0, offsetY = 0;  // window position of the frame's bottom-left corner
  // The window rectangle the frame is shown in, in whole pixels.
  int x = 0, y = 0, width = 0, height = 0;

  static FrameFit Of(Viewport frame, Viewport window);
  // The frame's size: the resolution the game chose, or else the window's own.
  static Viewport FrameSize(const std::optional<ScreenResolution>& chosen, Viewport window);

  // A window position to the frame's; one on a black bar goes to the nearest frame edge.
  void ToFrame(float windowX, float windowY, float& frameX, float& frameY) const;

 private:
  float frameWidth_ = 0, frameHeight_ = 0;
};

}  // namespace ravelmoor
