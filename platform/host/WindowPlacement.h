#pragma once

namespace ravelmoor {

// Where the first window goes: the size asked for, shrunk with its shape kept to fit inside the
// display's usable area (without its panels and docks), and centred there. A 1640 × 740 window
// on a 1024 × 768 screen would otherwise open partly off it.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // `areaX` ... `areaHeight`: the display's usable bounds; an empty area leaves the size as asked
  // and the window at the area's origin.
  static WindowPlacement Fit(int width, int height, int areaX, int areaY, int areaWidth, int areaHeight);
};

}  // namespace ravelmoor
