#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

class Collider;
template <class T>
class TypeBuilder;

// Scenery that shatters when a player-side or police vehicle drives into it: its pieces fall
// loose with an upward push and the whole object is destroyed 10 s later.
class BreakableItems : public Component {
 public:
  std::vector<Ref<GameObject>> breakAbleParts;  // each with a disabled collider and a kinematic body

  void Start() override;
  void OnContactBegin(const Contact& contact) override { Hit(*contact.other); }
  void OnTriggerEnter(GameObject& other) override { Hit(other); }

  void EnableBreakAbleParts();
  void ClearEverything();

  static constexpr float kPieceLift = 50;      // newtons straight up on each piece, for one step
  static constexpr double kClearSeconds = 10;  // from breaking to removal

  static void Describe(TypeBuilder<BreakableItems>& type);

 private:
  void Hit(const GameObject& other);
  void Break();
  void LoosenPiece(GameObject& piece);

  Ref<Collider> collider;
};

}  // namespace ravelmoor
