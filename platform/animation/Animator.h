#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorState.h"
#include "platform/core/Component.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A stand-in for a character or widget animator: named float parameters that code sets, and
// named states that code plays, each with a duration and a simple effect on the object's
// transform that the renderer and the user interface show. States advance on scaled game time.
class Animator : public Component {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;  // played at start-up and after a state that does not loop; may be empty
  float speed = 1;           // playback rate of every state

  // A name never declared in `parameters` logs one warning and is ignored (reads give 0).
  void SetFloat(std::string_view parameter, float value);
  float GetFloat(std::string_view parameter) const;

  // Plays the state from its beginning, also when it is the one playing. An unknown name logs
  // one warning and changes nothing.
  void Play(std::string_view stateName);
  // Empty while no state plays.
  const std::string& CurrentState() const;
  bool IsPlaying(std::string_view stateName) const { return CurrentState() == stateName; }
  // Progress through the current state: 0 at its start, 1 at its end; a looping state keeps
  // counting (2.5 is half-way through its third pass).
  float NormalizedTime() const { return normalizedTime_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Animator>& type);

 private:
  const AnimatorState* FindState(std::string_view stateName) const;
  const AnimatorParameter* FindParameter(std::string_view parameter) const;
  void Enter(const AnimatorState* state);
  void ApplyEffect();
  void RestoreScale();
  void ReportOnce(std::string_view name, std::string_view what, std::string_view fix);

  int currentState_ = -1;
  float normalizedTime_ = 0;
  Vector3 restingScale_ = Vector3::One();
  bool scaleTouched_ = false;
  std::vector<std::string> namesReported_;
};

}  // namespace ravelmoor
