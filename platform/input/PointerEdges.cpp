#include "platform/input/PointerEdges.h"

#include "platform/input/Input.h"

namespace ravelmoor {

PointerEdges::Edges PointerEdges::Take(const Input& input) {
  Edges edges;
  edges.pressed = input.PointerPressCount() != seenPresses_;
  edges.released = input.PointerReleaseCount() != seenReleases_;
  edges.pressedAt = input.LastPressPosition();
  edges.releasedAt = input.LastReleasePosition();
  // Held now, the press was the last thing to happen; let go, the release was.
  edges.releaseCameFirst = input.IsPointerHeld();
  seenPresses_ = input.PointerPressCount();
  seenReleases_ = input.PointerReleaseCount();
  return edges;
}

}  // namespace ravelmoor
