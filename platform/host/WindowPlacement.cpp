/*
 * Shrinks a requested window size by one factor until it fits the usable area, then centres it
 * there.
 */
#include "platform/host/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace ravelmoor {

WindowPlacement WindowPlacement::Fit(int width, int height, int areaX, int areaY, int areaWidth, int areaHeight) {
  WindowPlacement placement{areaX, areaY, std::max(width, 1), std::max(height, 1)};
  if (areaWidth < 1 || areaHeight < 1) return placement;
  // The 1.0 keeps a window that already fits from growing.
  const double scale = std::min(
      {1.0, static_cast<double>(areaWidth) / placement.width, static_cast<double>(areaHeight) / placement.height});
  placement.width = std::clamp(static_cast<int>(std::floor(placement.width * scale)), 1, areaWidth);
  placement.height = std::clamp(static_cast<int>(std::floor(placement.height * scale)), 1, areaHeight);
  placement.x = areaX + (areaWidth - placement.width) / 2;
  // 1640 × 740 in 1024 × 768 comes out 462 high, leaving 153 above and below.
  placement.y = areaY + (areaHeight - placement.height) / 2;
  return placement;
}

}  // namespace ravelmoor
