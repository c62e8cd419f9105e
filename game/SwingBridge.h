#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A road bridge whose span turns about its pier to let ships through, on a timetable of game time
// from the start of the run: closed to ships, a warning (lamps flash red, barriers come down),
// the swing open, open, the swing back, the barriers lift. While the span is out of place the path
// agents plan no route over its roadway. A paused game holds it where it is.
class SwingBridge : public Component {
 public:
  enum class Phase { Closed, Warning, Opening, Open, Closing, Lifting };

  Ref<GameObject> span;                     // turned about its own origin; carries a kinematic body
  Ref<GameObject> deck;                     // the span's roadway collider, shut to routes while out of place
  std::vector<Ref<GameObject>> barriers;    // arms hinged at their origin, raised about their own z axis
  std::vector<Ref<GameObject>> redLamps;    // flash while the road is shut
  std::vector<Ref<GameObject>> greenLamps;  // lit while the road is open
  float closedSeconds = 60;                 // the road open, from the start of the run and after each opening
  float warningSeconds = 8;                 // red lamps and barriers before the span moves
  float barrierSeconds = 3;                 // a barrier's travel down, and up again after the span is back
  float swingSeconds = 12;                  // the span's turn, each way
  float openSeconds = 20;                   // the span stands open for shipping
  float openAngle = 90;                     // degrees about the pier
  float barrierRaisedAngle = 80;            // degrees about the arm's z axis when up
  float flashSeconds = 0.5f;                // a red lamp's time on, then off

  // The timetable, as a function of seconds of game time since the start of the run.
  double CycleSeconds() const;
  Phase PhaseAt(double seconds) const;
  float SpanAngleAt(double seconds) const;       // degrees from the closed position
  float BarrierLoweredAt(double seconds) const;  // 0 raised, 1 down
  bool RedLampsLitAt(double seconds) const;
  bool RoadShutAt(double seconds) const;  // shut to routes: from the warning until the span is back
  double elapsedSeconds() const { return elapsed_; }

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(TypeBuilder<SwingBridge>& type);

 private:
  double SecondsIntoCycle(double seconds) const;
  void Apply();
  void ShutRoad(bool shut);
  void FindDeckBounds();

  double elapsed_ = 0;
  Quaternion spanRest_;
  std::vector<Quaternion> barrierRest_;
  Vector3 deckCenter_;
  Vector3 deckHalfExtents_;
  bool hasDeck_ = false;
  bool roadShut_ = false;
};

}  // namespace ravelmoor
