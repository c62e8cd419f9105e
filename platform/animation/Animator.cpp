/*
 * Plays named states on an object by counting progress in passes and, for a Pulse state, scaling
 * the object's transform. Play and the end of a non-looping state both go through Enter, which
 * puts the scale back before the state changes. Update then moves the progress on and applies the
 * effect. The resting scale and its flag are shared by ApplyEffect, which takes the scale, and
 * RestoreScale, which gives it back.
 */
#include "platform/animation/Animator.h"

#include <cmath>
#include <numbers>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

namespace {
// CurrentState returns a reference, so the empty name has to outlive the call.
const std::string kNoState;
// Frame times are summed in single precision: a 0.4 s state ends after 20 frames of 0.02 s.
constexpr float kEndTolerance = 1e-5f;
}  // namespace

void AnimatorState::Describe(TypeBuilder<AnimatorState>& type) {
  type.Field("name", &AnimatorState::name);
  type.Field("duration", &AnimatorState::duration);
  type.Field("loop", &AnimatorState::loop);
  type.Field("effect", &AnimatorState::effect);
  type.Field("strength", &AnimatorState::strength);
  type.Field("speedParameter", &AnimatorState::speedParameter);
}

void AnimatorParameter::Describe(TypeBuilder<AnimatorParameter>& type) {
  type.Field("name", &AnimatorParameter::name);
  type.Field("value", &AnimatorParameter::value);
}

const AnimatorState* Animator::FindState(std::string_view stateName) const {
  for (const AnimatorState& state : states) {
    if (state.name == stateName) return &state;
  }
  return nullptr;
}

const AnimatorParameter* Animator::FindParameter(std::string_view parameter) const {
  for (const AnimatorParameter& entry : parameters) {
    if (entry.name == parameter) return &entry;
  }
  return nullptr;
}

// Code may ask for a missing name every frame; the check before building any text keeps that cheap.
void Animator::ReportOnce(std::string_view name, std::string_view what, std::string_view fix) {
  for (const std::string& reported : namesReported_) {
    if (reported == name) return;
  }
  namesReported_.emplace_back(name);
  GetLog().Warning("Animator on " + Object().Path() + ": " + std::string(what) + " \"" + std::string(name) + "\"; " +
                   std::string(fix));
}

void Animator::SetFloat(std::string_view parameter, float value) {
  // FindParameter is const so that GetFloat can share it; the cast gives back the write access
  // that this non-const method has to `parameters` anyway.
  if (auto* entry = const_cast<AnimatorParameter*>(FindParameter(parameter))) {
    entry->value = value;
    return;
  }
  ReportOnce(parameter, "no float parameter", "declare it in the animator's parameters");
}

float Animator::GetFloat(std::string_view parameter) const {
  const AnimatorParameter* entry = FindParameter(parameter);
  return entry ? entry->value : 0.0f;
}

const std::string& Animator::CurrentState() const {
  return currentState_ >= 0 ? states[static_cast<std::size_t>(currentState_)].name : kNoState;
}

void Animator::Play(std::string_view stateName) {
  const AnimatorState* state = FindState(stateName);
  if (!state) {
    ReportOnce(stateName, "no state", "add it to the animator's states");
    return;
  }
  Enter(state);
}

// `state` must be null or point into `states`, because its index is worked out from the start of
// the vector. The scale is restored first, or a Pulse cut off half-way would leave its enlarged
// scale as the next one's resting scale.
void Animator::Enter(const AnimatorState* state) {
  RestoreScale();
  currentState_ = state ? static_cast<int>(state - states.data()) : -1;
  normalizedTime_ = 0;
}

void Animator::Awake() {
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
  if (currentState_ < 0) return;
  const AnimatorState& state = states[static_cast<std::size_t>(currentState_)];
  float rate = speed;
  if (!state.speedParameter.empty()) rate *= GetFloat(state.speedParameter);
  // Progress is in passes, not seconds: a 0.02 s frame at rate 2 adds 0.133 to a 0.3 s state. A
  // state with no duration gains a whole pass per update, so without looping it ends at its first
  // one.
  normalizedTime_ += state.duration > 0 ? GetClock().DeltaTime() * rate / state.duration : 1.0f;
  if (!state.loop && normalizedTime_ >= 1 - kEndTolerance) {
    normalizedTime_ = 1;
    const AnimatorState* next = defaultState.empty() ? nullptr : FindState(defaultState);
    // When the default state itself ends, or there is none to go to, the ended state stays current
    // at progress 1 with the scale at rest. Otherwise the next state starts from 0, without the
    // time left over from this one.
    if (next && next != &state) {
      Enter(next);
    } else {
      RestoreScale();
    }
    return;
  }
  ApplyEffect();
}

void Animator::ApplyEffect() {
  const AnimatorState& state = states[static_cast<std::size_t>(currentState_)];
  if (state.effect != AnimatorEffect::Pulse) return;
  // Taken only on the first frame of a pulse; reading it again each frame would multiply growth on
  // growth. Scale changes made by other code during the pulse are therefore overwritten.
  if (!scaleTouched_) {
    restingScale_ = GetTransform().LocalScale();
    scaleTouched_ = true;
  }
  // Half a sine per pass: from the resting scale up to 1 + strength and back, no jump at the ends.
  const float pass = normalizedTime_ - std::floor(normalizedTime_);
  // With strength 0.25, progress 2.5 gives pass 0.5, where the sine is 1 and the scale is 1.25
  // times the resting one.
  const float grow = 1 + state.strength * std::sin(pass * std::numbers::pi_v<float>);
  GetTransform().SetLocalScale(restingScale_ * grow);
}

void Animator::RestoreScale() {
  if (!scaleTouched_) return;
  GetTransform().SetLocalScale(restingScale_);
  scaleTouched_ = false;
}

// The state and its progress are kept, so a later Update goes on from the same point and takes the
// resting scale afresh.
void Animator::OnDisable() { RestoreScale(); }

void Animator::Describe(TypeBuilder<Animator>& type) {
  type.Field("states", &Animator::states);
  type.Field("parameters", &Animator::parameters);
  type.Field("defaultState", &Animator::defaultState);
  type.Field("speed", &Animator::speed);
}

}  // namespace ravelmoor
