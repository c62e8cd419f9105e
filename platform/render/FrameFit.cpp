/*
 * Scales a frame into a window of another shape and converts window positions back. Of derives the
 * scale, the bars and a whole-pixel rectangle. ToFrame inverts that mapping with the unrounded
 * offsets, and needs a fit made by Of, which stores the frame size it clamps to.
 */
#include "platform/render/FrameFit.h"

#include <algorithm>
#include <cmath>

namespace ravelmoor {

FrameFit FrameFit::Of(Viewport frame, Viewport window) {
  FrameFit fit;
  fit.frameWidth_ = static_cast<float>(std::max(frame.width, 1));
  fit.frameHeight_ = static_cast<float>(std::max(frame.height, 1));
  const float windowWidth = static_cast<float>(std::max(window.width, 1));
  const float windowHeight = static_cast<float>(std::max(window.height, 1));
  fit.scale = std::min(windowWidth / fit.frameWidth_, windowHeight / fit.frameHeight_);
  const float shownWidth = fit.frameWidth_ * fit.scale, shownHeight = fit.frameHeight_ * fit.scale;
  fit.offsetX = (windowWidth - shownWidth) * 0.5f;
  fit.offsetY = (windowHeight - shownHeight) * 0.5f;
  fit.x = static_cast<int>(std::lround(fit.offsetX));
  fit.y = static_cast<int>(std::lround(fit.offsetY));
  // The far edge is rounded and the near one subtracted, so the width always agrees with x. A 1920
  // × 1080 frame in a 1366 × 768 window is 1365.33 wide at offset 0.33: edges 0 and 1366, width
  // 1366.
  fit.width = static_cast<int>(std::lround(fit.offsetX + shownWidth)) - fit.x;
  fit.height = static_cast<int>(std::lround(fit.offsetY + shownHeight)) - fit.y;
  return fit;
}

Viewport FrameFit::FrameSize(const std::optional<ScreenResolution>& chosen, Viewport window) {
  if (chosen) return {chosen->width, chosen->height};
  return {std::max(window.width, 1), std::max(window.height, 1)};
}

void FrameFit::ToFrame(float windowX, float windowY, float& frameX, float& frameY) const {
  frameX = std::clamp((windowX - offsetX) / scale, 0.0f, frameWidth_ - 1);
  frameY = std::clamp((windowY - offsetY) / scale, 0.0f, frameHeight_ - 1);
}

}  // namespace ravelmoor
