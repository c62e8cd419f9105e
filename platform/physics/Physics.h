#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace ravelmoor {

class Collider;
class ContactTracker;
class GameObject;
class LayeredRayCallback;
class Log;
class Rigidbody;
class WheelCollider;
struct BulletWorld;

// The rigid-body world of the engine: ray casts for game code, and the physics step for the
// engine's physics loop. Bodies and colliders register themselves while they are enabled on
// active objects; structural changes (a body or collider entering or leaving) are applied at the
// next step or ray cast, removals from the simulation at once.
class Physics {
 public:
  explicit Physics(Log& log);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The nearest solid collider on a layer in `mask` along the ray within maxDistance; trigger
  // volumes are not hit. `direction` need not be of unit length.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask, RaycastHit& hit);
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask);
  // Rays of one direction and length from several origins, each found and hit as Raycast gives
  // them, for the price of little more than one: a sensor's whiskers across a vehicle's width.
  void RaycastParallel(std::span<const Vector3> origins, const Vector3& direction, float maxDistance, LayerMask mask,
                       std::span<RaycastHit> hits, std::span<bool> found);

  Vector3 Gravity() const;
  void SetGravity(Vector3 gravity);  // world units per second squared; (0, -9.81, 0)

  // One physics step of `seconds`: bodies take up their transforms' changes and owed forces,
  // the world advances, bodies write their poses back. Contacts and trigger entries that began
  // are kept for DispatchNotifications.
  void Step(float seconds);
  // Tells the components on both objects of every pair that began touching in the last step.
  void DispatchNotifications();

  // The bodies in the simulation, in the order they entered it.
  const std::vector<Rigidbody*>& Bodies() const { return bodies_; }

  // For the components of the physics layer.
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(WheelCollider& wheel);
  void Unregister(WheelCollider& wheel);
  void Forget(Rigidbody& body);
  void Forget(Collider& collider);
  // Puts the body at its transform's pose now.
  void Teleport(Rigidbody& body);
  void ApplyStructureChanges();

  std::size_t BodyCount() const { return bodies_.size(); }

 private:
  static constexpr std::size_t kBundle = 8;  // rays that share one walk of the broadphase
  void RaycastBundle(std::span<const Vector3> origins, const Vector3& unit, float length, LayerMask mask,
                     std::span<RaycastHit> hits, std::span<bool> found);
  static bool ReadHit(const LayeredRayCallback& callback, float length, RaycastHit& hit);
  void KeepRestingTreeBalanced();
  void RebuildAttachments();
  void RebuildBody(Rigidbody& body, std::vector<Collider*>& children);
  void SyncBodyBeforeStep(Rigidbody& body, float seconds);
  void SyncBodySettings(Rigidbody& body, float seconds);
  struct LooseCollider;
  void SyncLooseCollider(LooseCollider& loose);
  void WriteBodyBack(Rigidbody& body);
  void CollectContacts();
  void AddToWorld(Rigidbody& body);
  void RemoveFromWorld(Rigidbody& body);
  void StartAfreshWhenEmpty();
  void AddLoose(Collider& collider, Rigidbody* movesWith);
  void RemoveLoose(Collider& collider);
  void AttachWheels(Rigidbody& body);
  void SyncWheelsBeforeStep(Rigidbody& body);
  void ReadWheelsAfterStep(Rigidbody& body);

  Log& log_;
  std::unique_ptr<BulletWorld> bullet_;
  std::unique_ptr<ContactTracker> contacts_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  // Colliders in the world on their own, watched for code moving them: kept compact, because
  // every step reads all of them (a city has thousands).
  struct LooseCollider {
    const GameObject* object;
    std::uint64_t poseSignature;
    Collider* collider;
  };
  std::vector<LooseCollider> looseColliders_;
  std::vector<WheelCollider*> wheels_;
  std::vector<Collider*> scratchChildren_;
  std::vector<WheelCollider*> scratchWheels_;
  std::uint32_t nextId_ = 1;
  bool structureChanged_ = false;
  int balancedRestingLeaves_ = 0;  // the size of Bullet's tree of resting things when last rebuilt
};

}  // namespace ravelmoor
