/*
 * Forwards a component's requests to the services of its engine and world, which it reaches
 * through its game object. Operations and routines are looked up by name in the component's type
 * description, then handed to the delayed calls or the routine runner together with the component
 * itself. Requests that cannot be met are logged and dropped, so callers get no exception or
 * return value from them.
 */
#include "platform/core/Component.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineRunner.h"

namespace ravelmoor {

// object_ is still null while a component is being constructed, so none of these accessors can be
// used from a constructor.
Transform& Component::GetTransform() const { return object_->GetTransform(); }
Engine& Component::GetEngine() const { return object_->GetEngine(); }
World& Component::GetWorld() const { return object_->GetWorld(); }
Log& Component::GetLog() const { return GetEngine().GetLog(); }
GameClock& Component::GetClock() const { return GetEngine().GetClock(); }
Random& Component::GetRandom() const { return GetEngine().GetRandom(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the world is told, so the world sees the new value when it handles the change.
  enabled_ = enabled;
  object_->GetWorld().OnEnabledChanged(*this);
}

// Answers from the running state, not from enabled_, so the two can differ: an enabled component
// on an inactive object is not running.
bool Component::IsActiveAndEnabled() const { return running_; }

const MethodInfo* Component::FindOperation(std::string_view method) const {
  const MethodInfo* found = type_->FindMethod(method);
  if (!found) {
    GetLog().Error(type_->name + " has no operation \"" + std::string(method) + "\" to call by name; register it in " +
                   type_->name + "::Describe");
  } else if (!found->call) {
    GetLog().Error(type_->name + "." + std::string(method) +
                   " takes a text; only operations without one are called by name");
    return nullptr;
  }
  // Still null here when the name was not found; the first branch only logs.
  return found;
}

void Component::Invoke(std::string_view method, double delay) {
  // The last argument is the period; 0 stands for a single call.
  if (const MethodInfo* found = FindOperation(method)) GetEngine().GetDelayedCalls().Schedule(*this, *found, delay, 0);
}

void Component::InvokeRepeating(std::string_view method, double delay, double period) {
  const MethodInfo* found = FindOperation(method);
  if (!found) return;
  // Rejected because a period of 0 is what Invoke passes for a call that does not repeat.
  if (period <= 0) {
    GetLog().Error(type_->name + ": repeating \"" + std::string(method) + "\" needs a period greater than 0");
    return;
  }
  GetEngine().GetDelayedCalls().Schedule(*this, *found, delay, period);
}

void Component::CancelInvoke(std::string_view method) { GetEngine().GetDelayedCalls().Cancel(*this, method); }

void Component::CancelInvoke() { GetEngine().GetDelayedCalls().CancelAll(*this); }

bool Component::IsInvoking(std::string_view method) const {
  return GetEngine().GetDelayedCalls().IsScheduled(*this, method);
}

void Component::StartRoutine(std::string_view name) {
  const RoutineInfo* found = type_->FindRoutine(name);
  if (!found) {
    GetLog().Error(type_->name + " has no routine \"" + std::string(name) + "\" to start by name; register it in " +
                   type_->name + "::Describe");
    return;
  }
  // The routine object is made first; the overload below then decides whether it may run, and an
  // inactive object simply lets it be destroyed.
  StartRoutine(name, found->start(*this));
}

void Component::StartRoutine(std::string_view name, Routine routine) {
  if (!object_->IsActiveInHierarchy()) {
    // A routine on an inactive object would never be stopped by its deactivation.
    GetLog().Error(type_->name + ": routine \"" + std::string(name) + "\" not started, \"" + object_->Name() +
                   "\" is inactive");
    return;
  }
  GetEngine().GetRoutines().Start(*this, name, std::move(routine));
}

void Component::StopRoutine(std::string_view name) { GetEngine().GetRoutines().Stop(*this, name); }

void Component::StopAllRoutines() { GetEngine().GetRoutines().StopAll(*this); }

bool Component::IsRoutineRunning(std::string_view name) const {
  return GetEngine().GetRoutines().IsRunning(*this, name);
}

}  // namespace ravelmoor
