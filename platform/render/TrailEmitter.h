#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Color.h"

namespace ravelmoor {

struct TrailPoint {
  Vector3 position;     // world units
  double time = 0;      // scaled game time it was laid, seconds
  bool joined = false;  // a mark runs from the point before to this one
};

// Lays marks on the ground along its object's path while `emitting` (skid marks): a strip of
// `width` through points at least `minVertexDistance` apart, each fading out over `time`
// seconds. A pause in emitting breaks the strip.
class TrailEmitter : public Component {
 public:
  bool emitting = false;
  float time = 8;                  // seconds a mark stays
  float width = 0.25f;             // world units; a tyre's width
  float minVertexDistance = 0.2f;  // world units between points
  Color color{0.08f, 0.08f, 0.08f, 0.85f};
  int maxPoints = 400;  // the oldest point goes first when full

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetEmitting(bool on) { emitting = on; }
  void Clear();

  int PointCount() const { return count_; }
  // Oldest first.
  const TrailPoint& Point(int index) const;
  // How much of its colour a point still has, 1 when new, 0 at `time` seconds old.
  float Fade(const TrailPoint& point, double now) const;

  static void Describe(TypeBuilder<TrailEmitter>& type);

 private:
  void Append(Vector3 position, double now, bool joined);

  std::vector<TrailPoint> points_;  // a ring of maxPoints
  int first_ = 0;
  int count_ = 0;
  bool wasEmitting_ = false;
};

}  // namespace ravelmoor
