#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

class AI_Police;
class NavMeshAgent;
template <class T>
class TypeBuilder;

// Approach mode of a police vehicle: its path agent drives it over the navigation mesh toward the
// target until it is within 30, then the chase-mode driver takes over for good.
class AI_Test : public Component {
 public:
  static constexpr float kChaseDistance = 30;  // world units, straight line in three dimensions
  // The path is planned again when the target has moved this share of the distance to it since
  // the last plan, or after this many frames: a far target's few metres change no route.
  static constexpr float kRetargetShare = 0.1f;
  static constexpr int kRetargetFrames = 15;

  Ref<GameObject> target;  // the player's object at start-up
  Ref<NavMeshAgent> agent;
  Ref<AI_Police> aiPolice;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  // A pause ends in a frame's first moment, but the frame's steps come before its Update: the
  // agent goes on from the first step, as if the pause had never been.
  void FixedUpdate() override;

  static void Describe(TypeBuilder<AI_Test>& type);

 private:
  bool NeedsNewPath(Vector3 goal, float distance) const;

  Vector3 plannedGoal_;
  int framesSincePlan_ = 0;
  bool planned_ = false;
};

}  // namespace ravelmoor
