#pragma once

#include <cstdint>

#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Input;

// What the primary pointer did since the last Take: a press and a release, each at most once and
// with where it happened. A tap shorter than a frame (a trackpad click, a quick touch) gives both
// in one frame; Visit hands them out in the order they happened.
class PointerEdges {
 public:
  struct Edges {
    bool pressed = false;
    bool released = false;
    bool releaseCameFirst = false;  // the pointer was let go and pressed again since the last Take
    Vector3 pressedAt;
    Vector3 releasedAt;

    template <class OnPress, class OnRelease>
    void Visit(OnPress&& onPress, OnRelease&& onRelease) const {
      if (released && releaseCameFirst) onRelease(releasedAt);
      if (pressed) onPress(pressedAt);
      if (released && !releaseCameFirst) onRelease(releasedAt);
    }
  };

  Edges Take(const Input& input);

 private:
  std::uint32_t seenPresses_ = 0;
  std::uint32_t seenReleases_ = 0;
};

}  // namespace ravelmoor
