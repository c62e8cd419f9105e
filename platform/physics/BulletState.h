#pragma once

// The Bullet side of bodies and colliders; only the physics layer's .cpp files include this.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CompoundAlgorithmPool.h"

namespace ravelmoor {

class Collider;
class GameObject;
class Rigidbody;
class VehicleWheels;
class WheelCollider;

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Grows whenever the object or any of its parents is moved by anyone, so that one comparison
// tells a physics participant that code placed it.
inline std::uint64_t PoseSignature(const GameObject& object) {
  std::uint64_t sum = 0;
  for (const GameObject* node = &object; node; node = node->Parent()) sum += node->GetTransform().ChangeCount();
  return sum;
}

// What a Bullet collision object's user index says its user pointer is.
enum BulletOwnerKind : int { kOwnerBody = 1, kOwnerCollider = 2 };

// Broadphase groups: static scenery meets only bodies (and what moves with them), so that the
// thousands of road tiles never pair with each other.
inline constexpr int kBodyGroup = 1;
inline constexpr int kSceneryGroup = 2;

// The broadphase's pair test: the groups, and no pair between a body and a collider riding on it
// on its own (its boarding trigger), which would touch it every step for nothing.
class OwnBodyPairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override;
};

// Room for a busy city street in Bullet's per-step arrays, which otherwise grow on the heap
// whenever a step has more contacts than any step before it.
inline constexpr int kManifoldsAtOnce = 1024;
inline constexpr int kSolverBodiesAtOnce = 512;
inline constexpr int kContactPointsAtOnce = 2048;
inline constexpr int kCompoundPairsAtOnce = 512;  // about 320 at the peak of a pursuit

class ReservedDispatcher : public btCollisionDispatcher {
 public:
  explicit ReservedDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    m_manifoldsPtr.reserve(kManifoldsAtOnce);
  }
};

class ReservedSolver : public btSequentialImpulseConstraintSolver {
 public:
  ReservedSolver() {
    m_tmpSolverBodyPool.reserve(kSolverBodiesAtOnce);
    m_tmpSolverContactConstraintPool.reserve(kContactPointsAtOnce);
    m_tmpSolverContactFrictionConstraintPool.reserve(kContactPointsAtOnce);
    m_orderTmpConstraintPool.reserve(kContactPointsAtOnce);
    m_orderFrictionConstraintPool.reserve(kContactPointsAtOnce);
  }
};

// Bullet's own dynamics world but for the islands' hand-over to the solver: small islands are
// gathered into batches of at least Bullet's minimum batch size, as Bullet does, in lists
// reserved up front instead of grown on the heap. Batches are solved exactly as Bullet's own
// callback would solve them.
class ReservedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  ReservedDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                        btCollisionConfiguration* configuration);
  ~ReservedDynamicsWorld() override;

 protected:
  void solveConstraints(btContactSolverInfo& solverInfo) override;

 private:
  class IslandBatches;
  std::unique_ptr<IslandBatches> batches_;
};

// The dynamics world and the parts Bullet wants kept alive beside it, in the order they are built
// (and the reverse of the one they go in: the world lets go of its pairs first).
struct BulletWorld {
  BulletWorld();
  OwnBodyPairFilter pairFilter;
  btDefaultCollisionConfiguration configuration;
  ReservedDispatcher dispatcher{&configuration};
  CompoundAlgorithmPool compoundAlgorithms;
  btDbvtBroadphase broadphase;
  ReservedSolver solver;
  ReservedDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

struct ColliderState {
  Collider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;  // the collider's own shape, scaled, centred on its centre
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  Vector3 shapeScale;               // the object scale the shape was built for
  ShapeDescription shapeBuiltFrom;  // and the description (the centre lies in the placement)

  // A collider in the world on its own (scenery, triggers); otherwise it is a child of a body's
  // compound shape or out of the simulation.
  std::unique_ptr<btCollisionObject> loose;
  Rigidbody* body = nullptr;      // the body it belongs to (as a compound child, or a trigger moving with it)
  GameObject* owner = nullptr;    // who hears about its contacts: the body's object, or its own
  std::uint32_t id = 0;           // new at every entry into the world, so that a returning pair begins again
  Rigidbody* nextBody = nullptr;  // scratch of the attachment pass
  bool registered = false;
  bool warnedAboutMeshOnBody = false;
};

struct BodyState {
  Rigidbody* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<Collider*> children;        // in compound child order
  std::vector<Collider*> nextChildren;    // scratch of the attachment pass
  std::unique_ptr<VehicleWheels> wheels;  // when wheel colliders hang from the body
  std::uint32_t id = 0;
  std::uint64_t poseSignature = 0;
  bool registered = false;
  bool inWorld = false;
  // The settings last given to Bullet, to see what code changed since.
  float appliedMass = -1;
  float appliedDrag = -1;
  float appliedAngularDrag = -1;
  bool appliedKinematic = false;
  bool appliedGravity = true;
  Vector3 appliedCenterOfMass;
};

}  // namespace ravelmoor
