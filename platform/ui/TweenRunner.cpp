#include "platform/ui/TweenRunner.h"

#include <algorithm>

namespace ravelmoor {

namespace {
// Pop-ups start a tween every few frames for each label on screen; room for these without
// growing keeps the frame free of allocations.
constexpr std::size_t kExpectedTweens = 64;
}  // namespace

TweenRunner::TweenRunner() { tweens_.reserve(kExpectedTweens); }

void TweenRunner::MoveAnchorY(RectTransform& rect, float to, float seconds, Ease ease) {
  auto existing = std::find_if(tweens_.begin(), tweens_.end(), [&](const Tween& tween) { return tween.target == &rect; });
  Tween& tween = existing != tweens_.end() ? *existing : tweens_.emplace_back();
  tween.target = Ref<RectTransform>(&rect);
  tween.from = rect.anchoredPosition.y;
  tween.to = to;
  tween.duration = std::max(seconds, 0.0f);
  tween.elapsed = 0;
  tween.ease = ease;
  tween.startedThisFrame = true;
}

void TweenRunner::Kill(const RectTransform& rect) {
  std::erase_if(tweens_, [&](const Tween& tween) { return tween.target.Get() == &rect; });
}

bool TweenRunner::IsTweening(const RectTransform& rect) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tween) { return tween.target.Get() == &rect; });
}

void TweenRunner::Advance(float scaledSeconds) {
  for (std::size_t i = 0; i < tweens_.size();) {
    Tween& tween = tweens_[i];
    RectTransform* rect = tween.target.Get();
    bool finished = rect == nullptr;
    if (rect && tween.startedThisFrame) {
      // The frame time so far was spent before the tween existed.
      tween.startedThisFrame = false;
      finished = tween.duration <= 0;
      if (finished) rect->anchoredPosition.y = tween.to;
    } else if (rect) {
      tween.elapsed += scaledSeconds;
      const float t = tween.elapsed / tween.duration;
      rect->anchoredPosition.y = tween.from + (tween.to - tween.from) * Evaluate(tween.ease, t);
      finished = t >= 1;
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
