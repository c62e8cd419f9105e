#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace ravelmoor {

class MeshRenderer;
class Rigidbody;
template <class T>
class TypeBuilder;

// On every police wreck: thrown up and forward when it appears, it lies for 3 s, blinks for 1 s
// and switches itself off at 4.0 s, which hands it back to its pool.
class BurnedModel : public Component {
 private:
  Ref<Rigidbody> rb;

 public:
  std::vector<Ref<GameObject>> wheels;       // the loose wheels; the wreck keeps them for looks only
  std::vector<Ref<MeshRenderer>> renderers;  // the first one blinks: the shell

  void OnEnable() override { StartEffect(); }
  void OnDisable() override;

  void StartEffect();
  Routine HideEffect();

  static constexpr float kThrowUp = 2000;      // newtons along its own up, for one step
  static constexpr float kThrowForward = 400;  // newtons along its own forward, for one step
  static constexpr double kLieSeconds = 3;
  static constexpr double kBlinkSeconds = 0.1;  // each hidden or shown spell
  static constexpr int kBlinks = 9;

  static void Describe(TypeBuilder<BurnedModel>& type);
};

}  // namespace ravelmoor
