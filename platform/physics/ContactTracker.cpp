#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace ravelmoor {

ContactTracker::ContactTracker() {
  // Room for a busy city street, so that steady play never grows these.
  current_.reserve(1024);
  previousKeys_.reserve(1024);
  currentKeys_.reserve(1024);
  began_.reserve(256);
}

void ContactTracker::Add(std::uint32_t idA, GameObject* a, std::uint32_t idB, GameObject* b, bool trigger,
                         Vector3 point, Vector3 normalTowardA) {
  if (idA == idB) return;
  Pair pair;
  pair.order = static_cast<std::uint32_t>(current_.size());
  pair.trigger = trigger;
  pair.point = point;
  if (idA < idB) {
    pair.key = (std::uint64_t{idA} << 32) | idB;
    pair.first = a;
    pair.second = b;
    pair.normal = normalTowardA;
  } else {
    pair.key = (std::uint64_t{idB} << 32) | idA;
    pair.first = b;
    pair.second = a;
    pair.normal = -normalTowardA;
  }
  current_.push_back(pair);
}

void ContactTracker::EndStep() {
  // By arrival within a pair, so that its first manifold gives the point in every run with this
  // seed; std::sort, unlike stable_sort, needs no scratch memory.
  std::sort(current_.begin(), current_.end(),
            [](const Pair& a, const Pair& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
  current_.erase(
      std::unique(current_.begin(), current_.end(), [](const Pair& a, const Pair& b) { return a.key == b.key; }),
      current_.end());
  began_.clear();
  currentKeys_.clear();
  for (const Pair& pair : current_) {
    currentKeys_.push_back(pair.key);
    if (!std::binary_search(previousKeys_.begin(), previousKeys_.end(), pair.key)) began_.push_back(pair);
  }
  std::swap(previousKeys_, currentKeys_);
}

void ContactTracker::Dispatch() {
  // Handlers may deactivate, destroy or create objects; the list itself stays as it is, and
  // objects are freed only at the end of the frame.
  for (const Pair& pair : began_) {
    Notify(*pair.first, *pair.second, pair, pair.normal);
    Notify(*pair.second, *pair.first, pair, -pair.normal);
  }
  began_.clear();
}

void ContactTracker::Notify(GameObject& receiver, GameObject& other, const Pair& pair, Vector3 normalTowardReceiver) {
  const auto& components = receiver.Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (!receiver.IsActiveInHierarchy()) return;
    Component& component = *components[i];
    if (!component.IsEnabled()) continue;
    if (pair.trigger) {
      component.OnTriggerEnter(other);
    } else {
      Contact contact;
      contact.other = &other;
      contact.point = pair.point;
      contact.normal = normalTowardReceiver;
      component.OnContactBegin(contact);
    }
  }
}

}  // namespace ravelmoor
