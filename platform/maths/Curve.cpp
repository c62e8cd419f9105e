#include "platform/maths/Curve.h"

#include <algorithm>

namespace ravelmoor {

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // Written so that a NaN, which compares false with every key, stops at the first.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Kept inside the keys even if a key's time is NaN and the search finds no place.
  const auto next = std::clamp(
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& key) { return t < key.time; }),
      keys_.begin() + 1, keys_.end() - 1);
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  const float t = (time - a.time) / span;
  if (!a.hasSlopes || !b.hasSlopes) return a.value + (b.value - a.value) * t;
  // Cubic Hermite with the slopes scaled from per-second to per-segment.
  const float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * a.outSlope * span + (-2 * t3 + 3 * t2) * b.value +
         (t3 - t2) * b.inSlope * span;
}

}  // namespace ravelmoor
