#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Easing.h"
#include "platform/ui/RectTransform.h"

namespace ravelmoor {

// Value tweens on user-interface rectangles, advanced once a frame by the scaled frame time, so
// they stand still while the time scale is 0. Values are not snapped to whole units.
//
// A rectangle has at most one tween: a new one replaces the old and starts from where the
// rectangle is at that moment. When several tweens of one value would run side by side, the one
// started last is the one that shows, so replacing it looks the same and costs less.
class TweenRunner {
 public:
  explicit TweenRunner(const GameClock& clock);

  // Moves rect's anchoredPosition.y to `to` canvas units over `seconds` of game time, counted
  // from the game time of this frame. A tween of 0 seconds lands at the next advance.
  void MoveAnchorY(RectTransform& rect, float to, float seconds, Ease ease = Ease::OutQuad);
  void Kill(const RectTransform& rect);
  bool IsTweening(const RectTransform& rect) const;
  int ActiveCount() const { return static_cast<int>(tweens_.size()); }

  // Sets every tweened value for the clock's current game time.
  void Advance();

 private:
  struct Tween {
    Ref<RectTransform> target;
    float from = 0;
    float to = 0;
    double startTime = 0;
    double duration = 0;
    Ease ease = Ease::OutQuad;
  };

  const GameClock& clock_;
  std::vector<Tween> tweens_;
};

}  // namespace ravelmoor
