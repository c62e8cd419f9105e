/*
 * Records where an agent wants to go and passes route requests to the navigation system it joins
 * while enabled. Nothing here moves the object: the destination, the stop flag and the resend flag
 * are state shared with Navigation, a friend class, and a negative crowd index means off the mesh.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/Navigation.h"

namespace ravelmoor {

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& type) {
  type.Field("speed", &NavMeshAgent::speed);
  type.Field("acceleration", &NavMeshAgent::acceleration);
  type.Field("angularSpeed", &NavMeshAgent::angularSpeed);
  type.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  type.Field("radius", &NavMeshAgent::radius);
  type.Field("height", &NavMeshAgent::height);
  type.Field("baseOffset", &NavMeshAgent::baseOffset);
  type.Method("Stop", &NavMeshAgent::Stop);
  type.Method("Resume", &NavMeshAgent::Resume);
}

void NavMeshAgent::OnEnable() { GetEngine().GetNavigation().Add(*this); }

void NavMeshAgent::OnDisable() {
  if (navigation_) navigation_->Remove(*this);
}

// The target is stored even when no request can go out. A stopped agent only marks the request as
// owed, and Resume sends it with the latest target, so several calls during a stop cost one
// request.
bool NavMeshAgent::SetDestination(Vector3 target) {
  destination_ = target;
  hasDestination_ = true;
  if (stopped_) needsRequestOnResume_ = true;
  if (!navigation_ || stopped_) return isOnNavMesh();
  return navigation_->RequestMove(*this, target);
}

void NavMeshAgent::Stop() { stopped_ = true; }

void NavMeshAgent::Resume() {
  if (!stopped_) return;
  stopped_ = false;
  // A stop that no step has seen (a pause with time stopped) leaves the crowd's route as it was,
  // so the pause changes nothing in the approach.
  if (navigation_ && hasDestination_ && needsRequestOnResume_) navigation_->RequestMove(*this, destination_);
  needsRequestOnResume_ = false;
}

float NavMeshAgent::remainingDistance() const {
  return hasDestination_ ? Vector3::Distance(GetTransform().Position(), destination_) : 0;
}

}  // namespace ravelmoor
