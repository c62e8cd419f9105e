#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/FieldType.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// What a state shows on its object while it plays. Pulse grows the object's scale by
// `strength` and back over the state's duration (a label's "Pop").
enum class AnimatorEffect { None, Pulse };

template <>
struct EnumNames<AnimatorEffect> {
  static constexpr std::array<std::string_view, 2> names{"None", "Pulse"};
};

// One named state of an Animator.
struct AnimatorState {
  std::string name;
  float duration = 0.3f;  // seconds of game time for one pass
  bool loop = false;      // a state that does not loop returns to the animator's defaultState
  AnimatorEffect effect = AnimatorEffect::None;
  float strength = 0.25f;      // Pulse: extra scale at the peak, 0.25 grows by a quarter
  std::string speedParameter;  // a float parameter that multiplies the playback rate, or empty

  static void Describe(TypeBuilder<AnimatorState>& type);
};

// A float parameter with its starting value.
struct AnimatorParameter {
  std::string name;
  float value = 0;

  static void Describe(TypeBuilder<AnimatorParameter>& type);
};

}  // namespace ravelmoor
