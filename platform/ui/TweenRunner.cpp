#include "platform/ui/TweenRunner.h"

#include <algorithm>

namespace ravelmoor {

namespace {
// Pop-ups start a tween every few frames for each label on screen; room for these without
// growing keeps the frame free of allocations.
constexpr std::size_t kExpectedTweens = 64;
}  // namespace

TweenRunner::TweenRunner(const GameClock& clock) : clock_(clock) { tweens_.reserve(kExpectedTweens); }

void TweenRunner::MoveAnchorY(RectTransform& rect, float to, float seconds, Ease ease) {
  auto existing =
      std::find_if(tweens_.begin(), tweens_.end(), [&](const Tween& tween) { return tween.target == &rect; });
  Tween& tween = existing != tweens_.end() ? *existing : tweens_.emplace_back();
  tween.target = Ref<RectTransform>(&rect);
  tween.from = rect.anchoredPosition.y;
  tween.to = to;
  tween.startTime = clock_.Time();
  tween.duration = std::max(seconds, 0.0f);
  tween.ease = ease;
}

void TweenRunner::Kill(const RectTransform& rect) {
  std::erase_if(tweens_, [&](const Tween& tween) { return tween.target.Get() == &rect; });
}

bool TweenRunner::IsTweening(const RectTransform& rect) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tween) { return tween.target.Get() == &rect; });
}

void TweenRunner::Advance() {
  const double now = clock_.Time();
  for (std::size_t i = 0; i < tweens_.size();) {
    Tween& tween = tweens_[i];
    RectTransform* rect = tween.target.Get();
    // Game time is a sum of frame times; the tolerance ends a 1 s tween after 50 frames of 0.02 s.
    const double elapsed = now - tween.startTime;
    const bool finished = !rect || elapsed >= tween.duration - GameClock::kTimeTolerance;
    if (rect) {
      const float t = static_cast<float>(elapsed / tween.duration);
      rect->anchoredPosition.y = finished ? tween.to : tween.from + (tween.to - tween.from) * Evaluate(tween.ease, t);
    }
    if (finished) {
      tweens_[i] = std::move(tweens_.back());
      tweens_.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace ravelmoor
