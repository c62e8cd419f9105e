/*
 * Lends reusable compound algorithms to Bullet's collision pairs. The dispatcher calls Create
 * through the functions set by RegisterWith; Create takes an idle algorithm, or makes one, and
 * returns a small wrapper around it. Bullet works through the wrapper, whose destructor calls
 * Release to strip the algorithm and list it as idle. The vector all_ owns the algorithms for the
 * pool's whole life, while free_ only points at the idle ones.
 */
#include "platform/physics/CompoundAlgorithmPool.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <new>

namespace ravelmoor {

// Bullet's own compound algorithm, bound to one pair after another instead of made for each.
class ReusableCompoundAlgorithm : public btCompoundCollisionAlgorithm {
 public:
  ReusableCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                            const btCollisionObjectWrapper* body1, bool swapped)
      : btCompoundCollisionAlgorithm(info, body0, body1, swapped) {}

  // Bound as the constructor binds a new one.
  void Begin(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
             const btCollisionObjectWrapper* body1, bool swapped) {
    m_dispatcher = info.m_dispatcher1;
    m_isSwapped = swapped;
    m_sharedManifold = info.m_manifold;
    m_ownsManifold = false;
    // The compound is body0 unless swapped: for a box meeting a vehicle's compound it is body1.
    const btCollisionShape* compound = (swapped ? body1 : body0)->getCollisionShape();
    // Bullet compares this revision when it processes the pair and rebuilds the child algorithms
    // if it differs, so a value left from the last pair would not do.
    m_compoundShapeRevision = static_cast<const btCompoundShape*>(compound)->getUpdateRevision();
    preallocateChildAlgorithms(body0, body1);
  }

  // Lets go of the pair's child algorithms and their manifolds, as the destructor would.
  void End() {
    removeChildAlgorithms();
    // Keeps the array's capacity but leaves no stale pointers, which the base destructor would
    // otherwise destroy a second time.
    m_childCollisionAlgorithms.resize(0);
  }

  void ReserveChildren(int count) { m_childCollisionAlgorithms.reserve(count); }
};

namespace {

// What Bullet holds and destroys for a pair: it forwards to the borrowed algorithm and gives it back.
class PooledCompoundAlgorithm : public btCollisionAlgorithm {
 public:
  PooledCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info, CompoundAlgorithmPool& pool,
                          ReusableCompoundAlgorithm& inner)
      : btCollisionAlgorithm(info), pool_(pool), inner_(inner) {}
  ~PooledCompoundAlgorithm() override { pool_.Release(inner_); }
  // A copy would release the same inner algorithm twice and so put it in free_ twice, ready to be
  // lent to two pairs at once.
  PooledCompoundAlgorithm(const PooledCompoundAlgorithm&) = delete;
  PooledCompoundAlgorithm& operator=(const PooledCompoundAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override {
    inner_.processCollision(body0, body1, dispatchInfo, result);
  }
  btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                 const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override {
    return inner_.calculateTimeOfImpact(body0, body1, dispatchInfo, result);
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override { inner_.getAllContactManifolds(manifolds); }

 private:
  CompoundAlgorithmPool& pool_;
  ReusableCompoundAlgorithm& inner_;
};

}  // namespace

// Defined here, like the destructor, because deleting what all_ holds needs the full
// ReusableCompoundAlgorithm, which the header only declares.
CompoundAlgorithmPool::CompoundAlgorithmPool() = default;

CompoundAlgorithmPool::~CompoundAlgorithmPool() = default;

void CompoundAlgorithmPool::RegisterWith(btCollisionDispatcher& dispatcher) {
  for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
    // Compound against compound is set once after the loop; here the second call would leave it
    // with compoundSecond_.
    if (btBroadphaseProxy::isCompound(other)) continue;
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, &compoundFirst_);
    dispatcher.registerCollisionCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, &compoundSecond_);
  }
  // The first compound is taken apart and the second stays whole. A box child of the first then
  // meets the second as box against compound, which comes back to this pool through
  // compoundSecond_.
  dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &compoundFirst_);
}

void CompoundAlgorithmPool::Prepare(btCollisionDispatcher& dispatcher, int count) {
  constexpr int kChildren = 8;  // a vehicle's colliders, with room to spare
  // Half extents of 1. Neither object is given a transform, so the two boxes coincide and the
  // meetings below really produce a child algorithm and contacts.
  btBoxShape box(btVector3(1, 1, 1));
  btCompoundShape compound;
  compound.addChildShape(btTransform::getIdentity(), &box);
  btCollisionObject compoundObject;
  compoundObject.setCollisionShape(&compound);
  btCollisionObject boxObject;
  boxObject.setCollisionShape(&box);
  const btCollisionObjectWrapper compoundWrap(nullptr, &compound, &compoundObject, compoundObject.getWorldTransform(),
                                              -1, -1);
  const btCollisionObjectWrapper boxWrap(nullptr, &box, &boxObject, boxObject.getWorldTransform(), -1, -1);
  const btCollisionAlgorithmConstructionInfo info(&dispatcher, 0);
  btDispatcherInfo dispatchInfo;
  all_.reserve(all_.size() + static_cast<std::size_t>(count));
  // Every algorithm may be idle at once, so free_ gets as much room as all_: with an empty pool
  // and a count of 64, the 64 releases below never regrow it.
  free_.reserve(all_.capacity());
  for (int i = 0; i < count; ++i) {
    ReusableCompoundAlgorithm& algorithm =
        *all_.emplace_back(std::make_unique<ReusableCompoundAlgorithm>(info, &compoundWrap, &boxWrap, false));
    algorithm.ReserveChildren(kChildren);
    // The first meeting makes the child's algorithm, the second walks the child's manifolds.
    for (int meeting = 0; meeting < 2; ++meeting) {
      btManifoldResult result(&compoundWrap, &boxWrap);
      algorithm.processCollision(&compoundWrap, &boxWrap, dispatchInfo, &result);
    }
    // Drops the child made against these local boxes before they go out of scope; the grown arrays
    // stay.
    Release(algorithm);
  }
}

btCollisionAlgorithm* CompoundAlgorithmPool::Create(const btCollisionAlgorithmConstructionInfo& info,
                                                    const btCollisionObjectWrapper* body0,
                                                    const btCollisionObjectWrapper* body1, bool swapped) {
  ReusableCompoundAlgorithm* inner = nullptr;
  if (free_.empty()) {
    inner = all_.emplace_back(std::make_unique<ReusableCompoundAlgorithm>(info, body0, body1, swapped)).get();
  } else {
    // The last one given back, whose arrays are the likeliest to be warm already.
    inner = free_.back();
    // Taken off the list before Begin, which can make child algorithms and so reenter Create for a
    // nested compound; that call must not find this one still idle.
    free_.pop_back();
    inner->Begin(info, body0, body1, swapped);
  }
  // Bullet calls the wrapper's destructor itself and returns the memory to the dispatcher, so the
  // memory has to come from there and not from plain new.
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PooledCompoundAlgorithm));
  return new (memory) PooledCompoundAlgorithm(info, *this, *inner);
}

void CompoundAlgorithmPool::Release(ReusableCompoundAlgorithm& algorithm) {
  // Ending a nested pair destroys child wrappers, which call Release in turn, so they join free_
  // before their parent. Each Create must be matched by one Release.
  algorithm.End();
  free_.push_back(&algorithm);
}

}  // namespace ravelmoor
