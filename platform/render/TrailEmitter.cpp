/*
 * Records the object's path in a fixed ring of points, which the render world can read while the
 * component is enabled. Each Update drops expired points from the old end, then may append one at
 * the new end. Awake must size the ring first, since indices wrap by its size.
 */
#include "platform/render/TrailEmitter.h"

#include <algorithm>
#include <cassert>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

void TrailEmitter::Describe(TypeBuilder<TrailEmitter>& type) {
  type.Field("emitting", &TrailEmitter::emitting);
  type.Field("time", &TrailEmitter::time);
  type.Field("width", &TrailEmitter::width);
  type.Field("minVertexDistance", &TrailEmitter::minVertexDistance);
  type.Field("color", &TrailEmitter::color);
  type.Field("maxPoints", &TrailEmitter::maxPoints);
  type.Method("Clear", &TrailEmitter::Clear);
}

// The ring is sized once, so changing maxPoints later has no effect; the minimum of 2 also keeps
// the modulo from dividing by zero.
void TrailEmitter::Awake() { points_.resize(static_cast<std::size_t>(std::max(maxPoints, 2))); }

void TrailEmitter::OnEnable() { GetEngine().GetRender().Add(*this); }

// Points stay stored, but the next one laid after enabling starts a new strip.
void TrailEmitter::OnDisable() {
  GetEngine().GetRender().Remove(*this);
  wasEmitting_ = false;
}

void TrailEmitter::Clear() {
  first_ = 0;
  count_ = 0;
  wasEmitting_ = false;
}

// In a ring of 400 with first_ at 398, index 3 is slot 401 % 400 = 1.
const TrailPoint& TrailEmitter::Point(int index) const {
  assert(index >= 0 && index < count_);
  return points_[static_cast<std::size_t>((first_ + index) % static_cast<int>(points_.size()))];
}

float TrailEmitter::Fade(const TrailPoint& point, double now) const {
  if (time <= 0) return 0;
  return std::clamp(1.0f - static_cast<float>(now - point.time) / time, 0.0f, 1.0f);
}

void TrailEmitter::Update() {
  const double now = GetClock().Time();
  // Points lie in time order, so the first fresh one ends the search.
  while (count_ > 0 && now - Point(0).time >= time) {
    first_ = (first_ + 1) % static_cast<int>(points_.size());
    --count_;
  }
  if (emitting) {
    const Vector3 position = GetTransform().Position();
    // An empty ring also starts a strip: standing still can let every point expire while emitting.
    if (!wasEmitting_ || count_ == 0) {
      Append(position, now, false);
    } else if (Vector3::Distance(Point(count_ - 1).position, position) >= minVertexDistance) {
      Append(position, now, true);
    }
  }
  wasEmitting_ = emitting;
}

void TrailEmitter::Append(Vector3 position, double now, bool joined) {
  const int capacity = static_cast<int>(points_.size());
  // When full, the oldest point gives way. The new oldest may still say joined, though its
  // predecessor is gone.
  if (count_ == capacity) {
    first_ = (first_ + 1) % capacity;
    --count_;
  }
  points_[static_cast<std::size_t>((first_ + count_) % capacity)] = {position, now, joined};
  ++count_;
}

}  // namespace ravelmoor
