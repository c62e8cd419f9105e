#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/physics/BulletState.h"

namespace ravelmoor {
namespace {

// Bullet keeps the island manager's lists of the step's bodies and manifolds private and lets
// them grow on the heap. An explicit instantiation may name a private member (the standard
// exempts it from access checks), which is the one way to reserve them short of replacing
// Bullet's allocator for the whole process.
template <class Tag, typename Tag::Type Member>
struct IslandManagerMember {
  friend typename Tag::Type MemberOf(Tag) { return Member; }
};
struct IslandManifolds {
  using Type = btAlignedObjectArray<btPersistentManifold*> btSimulationIslandManager::*;
  friend Type MemberOf(IslandManifolds);
};
struct IslandBodies {
  using Type = btAlignedObjectArray<btCollisionObject*> btSimulationIslandManager::*;
  friend Type MemberOf(IslandBodies);
};
template struct IslandManagerMember<IslandManifolds, &btSimulationIslandManager::m_islandmanifold>;
template struct IslandManagerMember<IslandBodies, &btSimulationIslandManager::m_islandBodies>;

void ReserveIslands(btSimulationIslandManager& islands) {
  (islands.*MemberOf(IslandManifolds{})).reserve(kManifoldsAtOnce);
  (islands.*MemberOf(IslandBodies{})).reserve(kSolverBodiesAtOnce);
}

}  // namespace

BulletWorld::BulletWorld() {
  compoundAlgorithms.RegisterWith(dispatcher);
  compoundAlgorithms.Prepare(dispatcher, kCompoundPairsAtOnce);
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  ReserveIslands(*world.getSimulationIslandManager());
  // Each island solved as it comes, not gathered into batches in a list Bullet grows on the
  // heap; islands share no bodies, so the impulses are the same.
  world.getSolverInfo().m_minimumSolverBatchSize = 1;
}

}  // namespace ravelmoor
