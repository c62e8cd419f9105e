#pragma once

namespace ravelmoor {

// An axis-aligned rectangle in pixels, origin at the bottom-left corner of the screen.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float Right() const { return x + width; }
  constexpr float Top() const { return y + height; }
  constexpr float CenterX() const { return x + width * 0.5f; }
  constexpr float CenterY() const { return y + height * 0.5f; }
  // Edges count as inside, so a tap on the border of two touching buttons hits one of them.
  constexpr bool Contains(float px, float py) const { return px >= x && px <= Right() && py >= y && py <= Top(); }
  constexpr bool operator==(const UiRect&) const = default;
};

}  // namespace ravelmoor
