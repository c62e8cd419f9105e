#pragma once

#include <cstdint>
#include <vector>

#include "platform/maths/Vector3.h"

namespace ravelmoor {

class GameObject;

// Turns the touching pairs of each step into "began" notifications: Bullet reports several
// manifolds and points per pair and the same pair every step while it touches, so pairs are made
// unique per step and compared with the previous step's. The game's handlers run only after the
// step, from a list that they cannot disturb.
class ContactTracker {
 public:
  struct Pair {
    std::uint64_t key = 0;    // the two participants' ids, smaller first
    std::uint32_t order = 0;  // of arrival in the step, so that sorting keeps Bullet's order
    bool trigger = false;
    GameObject* first = nullptr;  // the participant with the smaller id
    GameObject* second = nullptr;
    Vector3 point;
    Vector3 normal;  // pointing from second toward first
  };

  ContactTracker();

  void BeginStep() { current_.clear(); }
  void Add(std::uint32_t idA, GameObject* a, std::uint32_t idB, GameObject* b, bool trigger, Vector3 point,
           Vector3 normalTowardA);
  // Keeps the pairs that were not touching in the previous step for Dispatch.
  void EndStep();
  // Contact-begin or trigger-enter on the running components of both objects.
  void Dispatch();

  const std::vector<Pair>& Began() const { return began_; }

 private:
  static void Notify(GameObject& receiver, GameObject& other, const Pair& pair, Vector3 normalTowardReceiver);

  std::vector<Pair> current_;
  std::vector<std::uint64_t> previousKeys_;
  std::vector<std::uint64_t> currentKeys_;
  std::vector<Pair> began_;
};

}  // namespace ravelmoor
