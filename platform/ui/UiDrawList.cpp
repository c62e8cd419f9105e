#include "platform/ui/UiDrawList.h"

#include <algorithm>

namespace ravelmoor {

UiRect UiQuad::Bounds() const {
  float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
  for (const UiVertex& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    bottom = std::min(bottom, corner.y);
    top = std::max(top, corner.y);
  }
  return {left, bottom, right - left, top - bottom};
}

void UiDrawList::AddRect(const UiRect& rect, float u0, float v0, float u1, float v1, Color color, UiQuad::Kind kind,
                         const GameObject* source) {
  UiQuad quad;
  // v grows downward in the atlas (its first row is its top), y grows upward on screen.
  quad.corners = {UiVertex{rect.x, rect.y, u0, v1}, UiVertex{rect.Right(), rect.y, u1, v1},
                  UiVertex{rect.Right(), rect.Top(), u1, v0}, UiVertex{rect.x, rect.Top(), u0, v0}};
  quad.color = color;
  quad.kind = kind;
  quad.source = source;
  quads_.push_back(quad);
}

}  // namespace ravelmoor
