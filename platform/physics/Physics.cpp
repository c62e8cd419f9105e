#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxRayTest.h"
#include "platform/physics/BroadphaseRayWalk.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/BulletState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleWheels.h"
#include "platform/physics/WheelCollider.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {
namespace {

constexpr float kLongestRay = 100000;  // world units; a ray of "any length" stops here
constexpr float kShortRay = 4;         // world units: a wheel's ray, walked without ordering

// Bullet damps by v × (1 − d)^dt; the game's drag removes drag × dt of the velocity per step.
float BulletDamping(float drag, float stepSeconds) {
  const float lost = std::clamp(drag * stepSeconds, 0.0f, 0.999f);
  return 1 - std::pow(1 - lost, 1 / stepSeconds);
}

void Remove(std::vector<Collider*>& list, Collider* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) list.erase(found);
}

struct Participant {
  std::uint32_t id = 0;
  GameObject* object = nullptr;
  Rigidbody* body = nullptr;
  bool trigger = false;
};

}  // namespace

// Ray casts that honour the layer of the very collider hit, also inside a body's compound.
class LayeredRayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  LayeredRayCallback(const btVector3& from, const btVector3& to, LayerMask mask)
      : ClosestRayResultCallback(from, to), mask_(mask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kOwnerCollider)
      return Accepts(static_cast<const Collider*>(object->getUserPointer()));
    const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
    for (const Collider* child : body->state_->children) {
      if (Accepts(child)) return true;
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    Collider* collider = ColliderOf(result.m_collisionObject, child);
    if (!Accepts(collider)) return m_closestHitFraction;
    hitCollider = collider;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  Collider* hitCollider = nullptr;

 private:
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(object->getUserPointer());
    const auto& children = static_cast<const Rigidbody*>(object->getUserPointer())->state_->children;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return nullptr;
    return children[childIndex];
  }
  bool Accepts(const Collider* collider) const {
    return collider && !collider->isTrigger && mask_.Contains(collider->Object().Layer());
  }
  LayerMask mask_;
};

// One ray's nearest hit, object by object as the broadphase walk hands them over. Boxes (the
// roads, kerbs and walls, and bodies built of boxes) are met with an exact slab test, many times
// cheaper than the convex cast Bullet runs for every convex shape and closer to its faces;
// everything else goes to Bullet's own single-object test.
class BoxAwareRay {
 public:
  BoxAwareRay(const btVector3& from, const btVector3& to, btScalar length, LayerMask mask)
      : result(from, to, mask),
        from_(btQuaternion::getIdentity(), from),
        to_(btQuaternion::getIdentity(), to),
        length_(length) {}

  // World units along the ray within which a hit is still nearer than the nearest so far.
  btScalar Reach() const { return result.m_closestHitFraction * length_; }

  void Test(btBroadphaseProxy* proxy) {
    if (result.m_closestHitFraction == 0) return;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(proxy)) return;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      HitBox(*object, object->getWorldTransform(), static_cast<const btBoxShape&>(*shape), nullptr);
    } else if (shape->isCompound() && OnlyBoxes(static_cast<const btCompoundShape&>(*shape))) {
      // A body of boxes (a vehicle's chassis, a crate, a lamp post): each part met exactly, and
      // named by its index, as Bullet names the parts it hits.
      const auto& compound = static_cast<const btCompoundShape&>(*shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        btCollisionWorld::LocalShapeInfo part{-1, i};
        HitBox(*object, object->getWorldTransform() * compound.getChildTransform(i),
               static_cast<const btBoxShape&>(*compound.getChildShape(i)), &part);
      }
    } else {
      btCollisionWorld::rayTestSingle(from_, to_, object, shape, object->getWorldTransform(), result);
    }
  }

  LayeredRayCallback result;

 private:
  static bool OnlyBoxes(const btCompoundShape& compound) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    }
    return true;
  }

  // The box is grown by a hair so that a ray down the seam between two road tiles, outside both
  // by a rounding error, still meets one.
  void HitBox(const btCollisionObject& object, const btTransform& pose, const btBoxShape& box,
              btCollisionWorld::LocalShapeInfo* part) {
    constexpr btScalar kSeam = 1e-4f;
    const btVector3 half = box.getHalfExtentsWithMargin() + btVector3(kSeam, kSeam, kSeam);
    btScalar enter = 0;
    int enterAxis = -1;
    if (!SegmentEntersBox(pose, half, from_.getOrigin(), to_.getOrigin(), enter, enterAxis)) return;
    if (enter >= result.m_closestHitFraction) return;
    btCollisionWorld::LocalRayResult hit(&object, part,
                                         EnteredFaceNormal(pose, from_.getOrigin(), to_.getOrigin(), enterAxis), enter);
    result.addSingleResult(hit, true);
  }

  btTransform from_;
  btTransform to_;
  btScalar length_;
};

bool OwnBodyPairFilter::needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const {
  if (!(first->m_collisionFilterGroup & second->m_collisionFilterMask) ||
      !(second->m_collisionFilterGroup & first->m_collisionFilterMask)) {
    return false;
  }
  const auto ridesOn = [](const btBroadphaseProxy* loose, const btBroadphaseProxy* body) {
    const auto* looseObject = static_cast<const btCollisionObject*>(loose->m_clientObject);
    const auto* bodyObject = static_cast<const btCollisionObject*>(body->m_clientObject);
    if (looseObject->getUserIndex() != kOwnerCollider || bodyObject->getUserIndex() != kOwnerBody) return false;
    const ColliderState* state = static_cast<const Collider*>(looseObject->getUserPointer())->state_.get();
    return state && state->body && state->body == bodyObject->getUserPointer();
  };
  return !ridesOn(first, second) && !ridesOn(second, first);
}

namespace {

btTransform ColliderWorldTransform(const Collider& collider) {
  const Transform& transform = collider.GetTransform();
  const Quaternion rotation = transform.Rotation();
  const Vector3 center = Vector3::Scale(transform.LossyScale(), collider.Shape().center);
  return btTransform(ToBullet(rotation), ToBullet(transform.Position() + rotation * center));
}

bool IsIdentity(const btTransform& transform) {
  return transform.getOrigin().length2() < 1e-12f && std::fabs(transform.getRotation().w()) > 0.999999f;
}

btTransform BodyWorldTransform(const Rigidbody& body) {
  const Transform& transform = body.GetTransform();
  const Quaternion rotation = transform.Rotation();
  return btTransform(ToBullet(rotation), ToBullet(transform.Position() + rotation * body.centerOfMass));
}

}  // namespace

Physics::Physics(Log& log)
    : log_(log), bullet_(std::make_unique<BulletWorld>()), contacts_(std::make_unique<ContactTracker>()) {
  bullet_->world.setGravity(btVector3(0, -9.81f, 0));
  // Scenery never moves by itself; it is re-measured when code moves it.
  bullet_->world.setForceUpdateAllAabbs(false);
  bodies_.reserve(256);
  colliders_.reserve(4096);
  looseColliders_.reserve(4096);
}

Physics::~Physics() {
  // Components outlive nothing here: the world is shut down before the engine's services go.
  for (Rigidbody* body : bodies_) RemoveFromWorld(*body);
  for (LooseCollider& loose : looseColliders_) {
    bullet_->world.removeCollisionObject(loose.collider->state_->loose.get());
    loose.collider->state_->loose.reset();
  }
}

Vector3 Physics::Gravity() const { return FromBullet(bullet_->world.getGravity()); }

void Physics::SetGravity(Vector3 gravity) {
  bullet_->world.setGravity(ToBullet(gravity));
  for (Rigidbody* body : bodies_) {
    body->state_->appliedGravity = !body->useGravity;  // re-applied at the next step
    if (body->state_->rigid) body->state_->rigid->activate();
  }
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask) {
  RaycastHit ignored;
  return Raycast(origin, direction, maxDistance, mask, ignored);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      RaycastHit& hit) {
  const Vector3 unit = direction.Normalized();
  if (unit == Vector3::Zero() || !(maxDistance > 0)) return false;
  if (structureChanged_) ApplyStructureChanges();
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * length);
  BoxAwareRay ray(from, to, length, mask);
  if (length <= kShortRay) {
    WalkShortRayThroughBroadphase(bullet_->broadphase, from, to, [&ray](const btDbvtNode* leaf) {
      ray.Test(static_cast<btBroadphaseProxy*>(leaf->data));
    });
  } else {
    WalkRayThroughBroadphase(
        bullet_->broadphase, from, ToBullet(unit), btVector3(0, 0, 0), [&ray] { return ray.Reach(); },
        [&ray](const btDbvtNode* leaf) { ray.Test(static_cast<btBroadphaseProxy*>(leaf->data)); });
  }
  return ReadHit(ray.result, length, hit);
}

void Physics::RaycastParallel(std::span<const Vector3> origins, const Vector3& direction, float maxDistance,
                              LayerMask mask, std::span<RaycastHit> hits, std::span<bool> found) {
  const std::size_t count = std::min({origins.size(), hits.size(), found.size()});
  std::fill(found.begin(), found.end(), false);
  const Vector3 unit = direction.Normalized();
  if (count == 0 || unit == Vector3::Zero() || !(maxDistance > 0)) return;
  if (structureChanged_) ApplyStructureChanges();
  for (std::size_t first = 0; first < count; first += kBundle) {
    const std::size_t size = std::min(kBundle, count - first);
    RaycastBundle(origins.subspan(first, size), unit, std::min(maxDistance, kLongestRay), mask,
                  hits.subspan(first, size), found.subspan(first, size));
  }
}

void Physics::RaycastBundle(std::span<const Vector3> origins, const Vector3& unit, float length, LayerMask mask,
                            std::span<RaycastHit> hits, std::span<bool> found) {
  // The rays spread around the first one; every node is grown by that spread, so the one walk
  // along the first ray meets every object any of them can.
  Vector3 spread = Vector3::Zero();
  for (const Vector3& origin : origins) {
    const Vector3 offset = origin - origins[0];
    spread = {std::max(spread.x, std::fabs(offset.x)), std::max(spread.y, std::fabs(offset.y)),
              std::max(spread.z, std::fabs(offset.z))};
  }
  std::array<std::optional<BoxAwareRay>, kBundle> rays;
  std::array<btVector3, kBundle> starts;
  const std::size_t count = origins.size();
  for (std::size_t i = 0; i < count; ++i) {
    starts[i] = ToBullet(origins[i]);
    rays[i].emplace(starts[i], ToBullet(origins[i] + unit * length), length, mask);
  }
  const btVector3 inverse = InverseDirection(ToBullet(unit));
  WalkRayThroughBroadphase(
      bullet_->broadphase, starts[0], ToBullet(unit), ToBullet(spread),
      [&rays, count] {
        btScalar farthest = 0;
        for (std::size_t i = 0; i < count; ++i) farthest = std::max(farthest, rays[i]->Reach());
        return farthest;
      },
      [&](const btDbvtNode* leaf) {
        // Only the rays that enter the leaf itself: each meets what its own walk would.
        for (std::size_t i = 0; i < count; ++i) {
          btScalar enter = 0;
          if (RayEntersBounds(leaf->volume.Mins(), leaf->volume.Maxs(), starts[i], inverse, rays[i]->Reach(), enter)) {
            rays[i]->Test(static_cast<btBroadphaseProxy*>(leaf->data));
          }
        }
      });
  for (std::size_t i = 0; i < count; ++i) found[i] = ReadHit(rays[i]->result, length, hits[i]);
}

bool Physics::ReadHit(const LayeredRayCallback& callback, float length, RaycastHit& hit) {
  if (!callback.hasHit() || !callback.hitCollider) return false;
  hit.point = FromBullet(callback.m_hitPointWorld);
  hit.distance = callback.m_closestHitFraction * length;
  hit.normal = FromBullet(callback.m_hitNormalWorld).Normalized();
  hit.collider = callback.hitCollider;
  hit.object = &callback.hitCollider->Object();
  hit.rigidbody = callback.hitCollider->state_->body;
  return true;
}

void Physics::Step(float seconds) {
  ApplyStructureChanges();
  for (Rigidbody* body : bodies_) SyncBodyBeforeStep(*body, seconds);
  for (LooseCollider& loose : looseColliders_) SyncLooseCollider(loose);
  contacts_->BeginStep();
  bullet_->world.stepSimulation(seconds, 0, seconds);
  KeepRestingTreeBalanced();
  for (Rigidbody* body : bodies_) WriteBodyBack(*body);
  CollectContacts();
  contacts_->EndStep();
}

void Physics::DispatchNotifications() { contacts_->Dispatch(); }

// Bullet moves what has not moved for two steps (the city's scenery, sleeping bodies) into a tree
// of its own, one insertion at a time, which leaves it lopsided after a scene load; every ray and
// every pair search walks it. It is rebuilt whole once it has grown or shrunk by a tenth: a
// rebuild of the city's costs about a millisecond, too much to follow every body that comes or goes.
void Physics::KeepRestingTreeBalanced() {
  btDbvt& resting = bullet_->broadphase.m_sets[1];
  if (std::abs(resting.m_leaves - balancedRestingLeaves_) <= std::max(balancedRestingLeaves_, 64) / 10) return;
  resting.optimizeTopDown();
  balancedRestingLeaves_ = resting.m_leaves;
}

void Physics::Register(Rigidbody& body) {
  if (!body.state_) {
    body.state_ = std::make_unique<BodyState>();
    body.state_->body = &body;
  }
  if (body.state_->registered) return;
  body.physics_ = this;
  body.state_->registered = true;
  bodies_.push_back(&body);
  structureChanged_ = true;
}

void Physics::Unregister(Rigidbody& body) {
  if (!body.state_ || !body.state_->registered) return;
  body.state_->registered = false;
  // A body comes back at rest: forces owed when it left would otherwise push it on its return.
  body.pending_ = {};
  RemoveFromWorld(body);
  // Its colliders may be rebuilt as scenery meanwhile: the compound lets go of their shapes.
  scratchChildren_.clear();
  RebuildBody(body, scratchChildren_);
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &body));
  structureChanged_ = true;
}

void Physics::Register(Collider& collider) {
  if (!collider.state_) {
    collider.state_ = std::make_unique<ColliderState>();
    collider.state_->collider = &collider;
  }
  if (collider.state_->registered) return;
  collider.physics_ = this;
  collider.state_->registered = true;
  colliders_.push_back(&collider);
  structureChanged_ = true;
}

void Physics::Unregister(Collider& collider) {
  if (!collider.state_ || !collider.state_->registered) return;
  collider.state_->registered = false;
  if (collider.state_->loose) RemoveLoose(collider);
  Remove(colliders_, &collider);
  structureChanged_ = true;
}

void Physics::Forget(Rigidbody& body) {
  Unregister(body);
  body.state_.reset();
}

void Physics::Forget(Collider& collider) {
  Unregister(collider);
  // A compound may still point at the shape until the next rebuild: rebuild now.
  if (collider.state_ && collider.state_->body) ApplyStructureChanges();
  collider.state_.reset();
}

void Physics::Register(WheelCollider& wheel) {
  if (std::find(wheels_.begin(), wheels_.end(), &wheel) != wheels_.end()) return;
  wheels_.push_back(&wheel);
  structureChanged_ = true;
}

void Physics::Unregister(WheelCollider& wheel) {
  const auto found = std::find(wheels_.begin(), wheels_.end(), &wheel);
  if (found == wheels_.end()) return;
  wheels_.erase(found);
  structureChanged_ = true;
  // Its body's vehicle lets go of it now, even while the body is out of the simulation (the
  // vehicle is rebuilt before that body steps again).
  if (wheel.body_ && wheel.body_->state_ && wheel.body_->state_->wheels) wheel.body_->state_->wheels->Forget(wheel);
  wheel.body_ = nullptr;
}

void Physics::Teleport(Rigidbody& body) {
  BodyState* state = body.state_.get();
  if (!state || !state->inWorld) return;
  state->rigid->setCenterOfMassTransform(BodyWorldTransform(body));
  state->poseSignature = PoseSignature(body.Object());
  // Awake for the step after the move, so that it meets what it was moved into; a kinematic body
  // sleeps again after that step.
  state->rigid->activate(true);
  if (body.isKinematic) state->rigid->setDeactivationTime(gDeactivationTime);
  bullet_->world.updateSingleAabb(state->rigid.get());
}

void Physics::ApplyStructureChanges() {
  if (!structureChanged_) return;
  structureChanged_ = false;
  RebuildAttachments();
}

// Which body each collider and wheel belongs to, each body's compound, and what enters the world.
void Physics::RebuildAttachments() {
  for (Rigidbody* body : bodies_) body->state_->nextChildren.clear();
  for (Collider* collider : colliders_) {
    Rigidbody* body = collider->attachedRigidbody();
    collider->state_->nextBody = body;
    if (body && !collider->isTrigger) {
      if (collider->Shape().kind == ShapeDescription::Kind::Mesh) {
        if (!collider->state_->warnedAboutMeshOnBody) {
          log_.Warning("MeshCollider on " + collider->Object().Path() +
                       " is ignored: a mesh collides only as static scenery; use boxes, spheres or capsules on a "
                       "Rigidbody");
          collider->state_->warnedAboutMeshOnBody = true;
        }
        collider->state_->nextBody = nullptr;
        continue;
      }
      body->state_->nextChildren.push_back(collider);
    }
  }
  for (Rigidbody* body : bodies_) RebuildBody(*body, body->state_->nextChildren);
  for (Collider* collider : colliders_) {
    ColliderState& state = *collider->state_;
    Rigidbody* body = state.nextBody;
    if (body && !collider->isTrigger) {
      if (state.loose) RemoveLoose(*collider);
      state.body = body;
      state.owner = &body->Object();
      continue;
    }
    if (state.loose && state.body != body) RemoveLoose(*collider);
    if (!state.loose) AddLoose(*collider, body);
  }
  for (Rigidbody* body : bodies_) {
    if (!body->state_->inWorld) AddToWorld(*body);
    AttachWheels(*body);
  }
}

void Physics::RebuildBody(Rigidbody& body, std::vector<Collider*>& children) {
  BodyState& state = *body.state_;
  const bool sameChildren = state.rigid && children == state.children && body.centerOfMass == state.appliedCenterOfMass;
  if (sameChildren) return;
  if (!state.compound) state.compound = std::make_unique<btCompoundShape>();
  btCompoundShape& compound = *state.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  for (Collider* child : state.children) {
    if (std::find(children.begin(), children.end(), child) == children.end() && child->state_)
      child->state_->body = nullptr;
  }
  state.children = children;

  const Transform& transform = body.GetTransform();
  const Quaternion inverse = transform.Rotation().Inverse();
  const Vector3 origin = transform.Position();
  for (Collider* child : state.children) {
    ColliderState& childState = *child->state_;
    if (!BulletShapeStillFits(*child, childState)) childState.shape = BuildBulletShape(*child, childState);
    const btTransform world = ColliderWorldTransform(*child);
    const Vector3 local = inverse * (FromBullet(world.getOrigin()) - origin) - body.centerOfMass;
    compound.addChildShape(btTransform(ToBullet(inverse * FromBullet(world.getRotation())), ToBullet(local)),
                           childState.shape.get());
    childState.body = &body;
  }
  state.appliedCenterOfMass = body.centerOfMass;
  state.appliedMass = -1;  // mass properties follow the new shape at the next settings sync

  // One shape at the centre of mass needs no compound, and Bullet is quicker without one.
  btCollisionShape* shape = compound.getNumChildShapes() == 1 && IsIdentity(compound.getChildTransform(0))
                                ? compound.getChildShape(0)
                                : &compound;
  if (!state.rigid) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
    state.rigid = std::make_unique<btRigidBody>(info);
    state.rigid->setUserPointer(&body);
    state.rigid->setUserIndex(kOwnerBody);
    state.rigid->setActivationState(DISABLE_DEACTIVATION);
  } else if (shape != &compound || state.rigid->getCollisionShape() != &compound) {
    // Bullet keeps collision algorithms made for the old shape: the body re-enters the world
    // (keeping its id, so that its touching pairs do not begin again).
    if (state.inWorld) bullet_->world.removeRigidBody(state.rigid.get());
    state.rigid->setCollisionShape(shape);
    if (state.inWorld) bullet_->world.addRigidBody(state.rigid.get(), kBodyGroup, kBodyGroup | kSceneryGroup);
  } else if (state.inWorld) {
    bullet_->world.updateSingleAabb(state.rigid.get());
  }
}

void Physics::AddToWorld(Rigidbody& body) {
  BodyState& state = *body.state_;
  state.appliedMass = -1;
  state.appliedKinematic = !body.isKinematic;
  state.appliedGravity = !body.useGravity;
  state.appliedDrag = -1;
  SyncBodySettings(body, static_cast<float>(GameClock::kFixedDeltaTime));
  const btTransform pose = BodyWorldTransform(body);
  state.rigid->setCenterOfMassTransform(pose);
  // A kinematic body's velocity is its move since the last step; one entering the world has not
  // moved, and would otherwise start at the speed of a jump from wherever it last was (the origin
  // for a new one), stay awake and strike what stands on it.
  state.rigid->setInterpolationWorldTransform(pose);
  state.rigid->setLinearVelocity(btVector3(0, 0, 0));
  state.rigid->setAngularVelocity(btVector3(0, 0, 0));
  state.rigid->clearForces();
  state.poseSignature = PoseSignature(body.Object());
  state.id = nextId_++;
  bullet_->world.addRigidBody(state.rigid.get(), kBodyGroup, kBodyGroup | kSceneryGroup);
  state.inWorld = true;
}

void Physics::RemoveFromWorld(Rigidbody& body) {
  BodyState& state = *body.state_;
  if (!state.inWorld) return;
  if (state.wheels) state.wheels->Detach();
  bullet_->world.removeRigidBody(state.rigid.get());
  state.inWorld = false;
  StartAfreshWhenEmpty();
}

// Bullet's broadphase and pair cache carry their history (tree shape, proxy numbers) into
// whatever comes next; an empty world starts over, so a scene steps the same however many came
// before it.
void Physics::StartAfreshWhenEmpty() {
  if (bullet_->world.getNumCollisionObjects() != 0) return;
  const btVector3 gravity = bullet_->world.getGravity();
  bullet_ = std::make_unique<BulletWorld>();
  bullet_->world.setGravity(gravity);
  bullet_->world.setForceUpdateAllAabbs(false);
}

void Physics::AddLoose(Collider& collider, Rigidbody* movesWith) {
  ColliderState& state = *collider.state_;
  state.shape = BuildBulletShape(collider, state);
  if (!state.shape) return;
  state.loose = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *state.loose;
  object.setCollisionShape(state.shape.get());
  object.setUserPointer(&collider);
  object.setUserIndex(kOwnerCollider);
  int flags = movesWith ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // Scenery sleeps so that Bullet leaves its bounds alone; a trigger riding on a body stays awake.
  object.setActivationState(movesWith ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  object.setWorldTransform(ColliderWorldTransform(collider));
  state.body = movesWith;
  state.owner = movesWith ? &movesWith->Object() : &collider.Object();
  const std::uint64_t signature = PoseSignature(collider.Object());
  state.id = nextId_++;
  const int group = movesWith ? kBodyGroup : kSceneryGroup;
  // A trigger riding on a body waits for other bodies; the ground it passes over is no news to it.
  const int mask = movesWith && !collider.isTrigger ? (kBodyGroup | kSceneryGroup) : kBodyGroup;
  bullet_->world.addCollisionObject(&object, group, mask);
  looseColliders_.push_back({&collider.Object(), signature, &collider});
}

void Physics::RemoveLoose(Collider& collider) {
  ColliderState& state = *collider.state_;
  bullet_->world.removeCollisionObject(state.loose.get());
  state.loose.reset();
  state.body = nullptr;
  StartAfreshWhenEmpty();
  const auto found = std::find_if(looseColliders_.begin(), looseColliders_.end(),
                                  [&](const LooseCollider& loose) { return loose.collider == &collider; });
  if (found != looseColliders_.end()) looseColliders_.erase(found);
}

void Physics::SyncBodyBeforeStep(Rigidbody& body, float seconds) {
  BodyState& state = *body.state_;
  if (!state.inWorld) return;
  SyncBodySettings(body, seconds);
  if (PoseSignature(body.Object()) != state.poseSignature) Teleport(body);
  Rigidbody::PendingMotion& pending = body.pending_;
  if (!body.isKinematic) {
    btRigidBody& rigid = *state.rigid;
    const bool pushed = pending.linearPerSecond != Vector3::Zero() || pending.linearNow != Vector3::Zero() ||
                        pending.angularPerSecond != Vector3::Zero() || pending.angularNow != Vector3::Zero();
    // A vehicle on wheel colliders is driven by Bullet's own vehicle, which needs it awake.
    if (pushed || state.wheels) rigid.activate();
    rigid.setLinearVelocity(rigid.getLinearVelocity() +
                            ToBullet(pending.linearPerSecond * seconds + pending.linearNow));
    rigid.setAngularVelocity(rigid.getAngularVelocity() +
                             ToBullet(pending.angularPerSecond * seconds + pending.angularNow));
  }
  pending = {};
  if (state.wheels) state.wheels->BeforeStep(seconds);
}

void Physics::SyncBodySettings(Rigidbody& body, float seconds) {
  BodyState& state = *body.state_;
  btRigidBody& rigid = *state.rigid;
  if (body.centerOfMass != state.appliedCenterOfMass) {
    scratchChildren_ = state.children;
    RebuildBody(body, scratchChildren_);
    Teleport(body);
  }
  const bool massChanged = body.mass != state.appliedMass || body.isKinematic != state.appliedKinematic;
  if (massChanged) {
    const float mass = std::max(body.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (state.compound->getNumChildShapes() > 0) {
      state.compound->calculateLocalInertia(mass, inertia);
    } else {
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a solid ball of half a unit
    }
    int flags =
        rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.isKinematic) {
      rigid.setMassProps(0, btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      rigid.setLinearVelocity(btVector3(0, 0, 0));
      rigid.setAngularVelocity(btVector3(0, 0, 0));
      // Left alone it sleeps from its next step on: no saved state, bounds or tests against
      // sleeping scenery; awake bodies that touch it still meet it.
      rigid.forceActivationState(ACTIVE_TAG);
      rigid.setDeactivationTime(gDeactivationTime);
    } else {
      rigid.setMassProps(mass, inertia);
      // Bullet puts it to sleep after two seconds at rest; a touch, a push or a move wakes it.
      rigid.forceActivationState(ACTIVE_TAG);
      rigid.setDeactivationTime(0);
    }
    rigid.setCollisionFlags(flags);
    rigid.updateInertiaTensor();
    state.appliedMass = body.mass;
    state.appliedKinematic = body.isKinematic;
    state.appliedGravity = !body.useGravity;  // gravity is a force and follows the mass
  }
  if (body.useGravity != state.appliedGravity) {
    rigid.activate();
    int flags = rigid.getFlags();
    flags = body.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
    rigid.setFlags(flags);
    rigid.setGravity(body.useGravity ? bullet_->world.getGravity() : btVector3(0, 0, 0));
    state.appliedGravity = body.useGravity;
  }
  if (body.drag != state.appliedDrag || body.angularDrag != state.appliedAngularDrag) {
    rigid.setDamping(BulletDamping(body.drag, seconds), BulletDamping(body.angularDrag, seconds));
    state.appliedDrag = body.drag;
    state.appliedAngularDrag = body.angularDrag;
  }
}

void Physics::SyncLooseCollider(LooseCollider& loose) {
  const std::uint64_t signature = PoseSignature(*loose.object);
  if (signature == loose.poseSignature) return;
  loose.poseSignature = signature;
  btCollisionObject& object = *loose.collider->state_->loose;
  object.setWorldTransform(ColliderWorldTransform(*loose.collider));
  bullet_->world.updateSingleAabb(&object);
}

void Physics::WriteBodyBack(Rigidbody& body) {
  BodyState& state = *body.state_;
  if (!state.inWorld) return;
  if (state.wheels) state.wheels->AfterStep();
  if (body.isKinematic || !state.rigid->isActive()) return;  // a sleeping body has not moved
  const btTransform& pose = state.rigid->getCenterOfMassTransform();
  const Quaternion rotation = FromBullet(pose.getRotation());
  body.GetTransform().SetPositionAndRotation(FromBullet(pose.getOrigin()) - rotation * body.centerOfMass, rotation);
  state.poseSignature = PoseSignature(body.Object());
}

void Physics::CollectContacts() {
  const auto resolve = [](const btCollisionObject* object) {
    Participant participant;
    if (object->getUserIndex() == kOwnerBody) {
      auto* body = static_cast<Rigidbody*>(object->getUserPointer());
      participant = {body->state_->id, &body->Object(), body, false};
    } else {
      auto* collider = static_cast<Collider*>(object->getUserPointer());
      const ColliderState& state = *collider->state_;
      participant = {state.id, state.owner, state.body, collider->isTrigger};
    }
    return participant;
  };
  btCollisionDispatcher& dispatcher = bullet_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const Participant a = resolve(manifold->getBody0());
    const Participant b = resolve(manifold->getBody1());
    if (a.body && a.body == b.body) continue;  // a trigger riding on its own body
    if (a.trigger && b.trigger) continue;
    int deepest = 0;
    for (int p = 1; p < points; ++p) {
      if (manifold->getContactPoint(p).getDistance() < manifold->getContactPoint(deepest).getDistance()) deepest = p;
    }
    const btManifoldPoint& point = manifold->getContactPoint(deepest);
    const Vector3 where = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
    contacts_->Add(a.id, a.object, b.id, b.object, a.trigger || b.trigger, where, FromBullet(point.m_normalWorldOnB));
  }
}

void Physics::AttachWheels(Rigidbody& body) {
  BodyState& state = *body.state_;
  scratchWheels_.clear();
  for (WheelCollider* wheel : wheels_) {
    if (wheel->FindBody() == &body) scratchWheels_.push_back(wheel);
  }
  if (scratchWheels_.empty() && !state.wheels) return;
  if (!state.wheels) state.wheels = std::make_unique<VehicleWheels>(body, *state.rigid);
  state.wheels->Rebuild(bullet_->world, scratchWheels_, state.inWorld);
}

}  // namespace ravelmoor
