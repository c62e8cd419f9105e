/*
 * Runs Bullet's constraint solving with lists whose room is reserved up front. In a step,
 * solveConstraints sorts the constraints by island and hands them to IslandBatches through Begin;
 * the island manager then calls processIsland, which solves an island directly or gathers it into
 * a batch, and a last SolveBatch takes what remains. The BulletWorld constructor wires up the pair
 * filter and the compound algorithms and reserves the island manager's own lists.
 */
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
  // Instantiating the template defines this function, which is found only through its tag
  // argument.
  friend typename Tag::Type MemberOf(Tag) { return Member; }
};
struct IslandManifolds {
  using Type = btAlignedObjectArray<btPersistentManifold*> btSimulationIslandManager::*;
  // Declared here so that a call with this tag finds the function; the body comes from the
  // instantiation below.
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

int IslandOf(const btTypedConstraint* constraint) {
  const btCollisionObject& a = constraint->getRigidBodyA();
  const btCollisionObject& b = constraint->getRigidBodyB();
  // Bullet gives static and kinematic bodies a tag of -1, so the other body's is used: tags -1 and
  // 7 give 7.
  return a.getIslandTag() >= 0 ? a.getIslandTag() : b.getIslandTag();
}

}  // namespace

// Bullet's island hand-over, step for step, with its three lists reserved.
class ReservedDynamicsWorld::IslandBatches : public btSimulationIslandManager::IslandCallback {
 public:
  IslandBatches() {
    bodies_.reserve(kSolverBodiesAtOnce);
    manifolds_.reserve(kManifoldsAtOnce);
    constraints_.reserve(kManifoldsAtOnce);
  }

  void Begin(btContactSolverInfo& info, btConstraintSolver& solver, btTypedConstraint** sorted, int sortedCount,
             btIDebugDraw* drawer, btDispatcher* dispatcher) {
    info_ = &info;
    solver_ = &solver;
    sorted_ = sorted;
    sortedCount_ = sortedCount;
    drawer_ = drawer;
    dispatcher_ = dispatcher;
    // resize(0) empties a Bullet array but keeps its memory, so the reservation lasts from step to
    // step.
    bodies_.resize(0);
    manifolds_.resize(0);
    constraints_.resize(0);
  }

  void processIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
                     int island) override {
    if (island < 0) {
      // Islands not split: everything goes to the solver at once.
      solver_->solveGroup(bodies, bodyCount, manifolds, manifoldCount, sorted_, sortedCount_, *info_, drawer_,
                          dispatcher_);
      return;
    }
    // The constraints are sorted by island: this island's are one run of them.
    int first = 0;
    while (first < sortedCount_ && IslandOf(sorted_[first]) != island) ++first;
    int count = 0;
    while (first + count < sortedCount_ && IslandOf(sorted_[first + count]) == island) ++count;
    if (info_->m_minimumSolverBatchSize <= 1) {
      // With no constraint found, first has run to sortedCount_, and sorted_ may itself be null,
      // so null is passed instead.
      solver_->solveGroup(bodies, bodyCount, manifolds, manifoldCount, count ? &sorted_[first] : nullptr, count, *info_,
                          drawer_, dispatcher_);
      return;
    }
    for (int i = 0; i < bodyCount; ++i) bodies_.push_back(bodies[i]);
    for (int i = 0; i < manifoldCount; ++i) manifolds_.push_back(manifolds[i]);
    for (int i = 0; i < count; ++i) constraints_.push_back(sorted_[first + i]);
    // Bodies do not count towards the size: at a minimum of 128, 100 manifolds and 28 constraints
    // still wait, and one more of either solves the batch.
    if (constraints_.size() + manifolds_.size() > info_->m_minimumSolverBatchSize) SolveBatch();
  }

  void SolveBatch() {
    // The lists can be empty, as when the last island of a step has just filled a batch, and an
    // empty array has no first element to point to.
    solver_->solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(),
                        manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
                        constraints_.size() ? &constraints_[0] : nullptr, constraints_.size(), *info_, drawer_,
                        dispatcher_);
    bodies_.resize(0);
    manifolds_.resize(0);
    constraints_.resize(0);
  }

 private:
  // These pointers are borrowed for one solveConstraints call and set afresh by Begin in the next.
  btContactSolverInfo* info_ = nullptr;
  btConstraintSolver* solver_ = nullptr;
  btTypedConstraint** sorted_ = nullptr;
  int sortedCount_ = 0;
  btIDebugDraw* drawer_ = nullptr;
  btDispatcher* dispatcher_ = nullptr;
  btAlignedObjectArray<btCollisionObject*> bodies_;
  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btTypedConstraint*> constraints_;
};

ReservedDynamicsWorld::ReservedDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      batches_(std::make_unique<IslandBatches>()) {}

ReservedDynamicsWorld::~ReservedDynamicsWorld() = default;

void ReservedDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  m_sortedConstraints.resize(m_constraints.size());
  for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
  // processIsland takes a single unbroken run for its island, so equal tags have to stand
  // together.
  m_sortedConstraints.quickSort(
      [](const btTypedConstraint* a, const btTypedConstraint* b) { return IslandOf(a) < IslandOf(b); });
  btTypedConstraint** sorted = m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr;
  batches_->Begin(solverInfo, *m_constraintSolver, sorted, m_sortedConstraints.size(), getDebugDrawer(),
                  getDispatcher());
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, batches_.get());
  // Islands too small to fill a batch are still waiting here and must be solved before allSolved.
  batches_->SolveBatch();
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

BulletWorld::BulletWorld() {
  compoundAlgorithms.RegisterWith(dispatcher);
  compoundAlgorithms.Prepare(dispatcher, kCompoundPairsAtOnce);
  // The pair cache keeps this pointer. pairFilter is declared before broadphase, which owns the
  // cache, and so outlives it.
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  ReserveIslands(*world.getSimulationIslandManager());
}

}  // namespace ravelmoor
