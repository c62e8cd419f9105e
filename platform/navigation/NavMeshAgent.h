#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

class Navigation;

// Moves its object over the navigation mesh toward a destination, turning it to face its
// motion. While the component is disabled, the object is left to physics.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;          // world units per second; 25 for a police car
  float acceleration = 8;      // world units per second squared
  float angularSpeed = 120;    // degrees per second
  float stoppingDistance = 0;  // stops this close to the destination
  float radius = 0.5f;
  float height = 2;
  float baseOffset = 0;  // the object's origin above the mesh

  static void Describe(TypeBuilder<NavMeshAgent>& type);
  void OnEnable() override;
  void OnDisable() override;

  // Goes toward `target`, or toward the nearest reachable point of the mesh when it is off it.
  // False when the agent itself is not on the mesh.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  bool hasPath() const { return hasDestination_; }
  // Stop holds the agent where it is (it slows down at its acceleration); Resume goes on.
  void Stop();
  void Resume();
  bool isStopped() const { return stopped_; }
  Vector3 velocity() const { return velocity_; }
  // The straight distance to the destination, 0 without one.
  float remainingDistance() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

 private:
  friend class Navigation;
  Navigation* navigation_ = nullptr;
  int crowdIndex_ = -1;
  Vector3 destination_;
  Vector3 velocity_;
  bool hasDestination_ = false;
  bool stopped_ = false;
  // The crowd's move target was dropped by a step taken while stopped, or the destination changed
  // meanwhile: a resume has to ask for the route again.
  bool needsRequestOnResume_ = false;
};

}  // namespace ravelmoor
