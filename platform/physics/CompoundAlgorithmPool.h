#pragma once

// Only the physics layer's .cpp files include this.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace ravelmoor {

class ReusableCompoundAlgorithm;

// Bullet makes a compound algorithm, with arrays of its own on the heap, whenever a body of
// several colliders begins touching something, and frees it when they part: several times a
// second in a pursuit. Two compounds meet through the same algorithm, nested (a child of one
// against the other), rather than Bullet's compound-compound one, which also frees and regrows
// its list of child pairs whenever two children part. This hands Bullet a small algorithm from Bullet's own pool that
// borrows one of ours, which keeps its arrays for the next pair. The pool is made and warmed when the world is; past
// that it grows only when more such pairs touch at once than ever before.
class CompoundAlgorithmPool {
 public:
  CompoundAlgorithmPool();
  ~CompoundAlgorithmPool();
  CompoundAlgorithmPool(const CompoundAlgorithmPool&) = delete;
  CompoundAlgorithmPool& operator=(const CompoundAlgorithmPool&) = delete;

  // For every pair with a compound in it; the pool must outlive the dispatcher's pairs.
  void RegisterWith(btCollisionDispatcher& dispatcher);
  // Makes `count` algorithms and has each meet a box once, so that the arrays Bullet keeps to
  // itself in them are grown before the first step.
  void Prepare(btCollisionDispatcher& dispatcher, int count);

  btCollisionAlgorithm* Create(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                               const btCollisionObjectWrapper* body1, bool swapped);
  void Release(ReusableCompoundAlgorithm& algorithm);

 private:
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    CreateFunc(CompoundAlgorithmPool& pool, bool swapped) : pool(pool), swapped(swapped) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
      return pool.Create(info, body0, body1, swapped);
    }
    CompoundAlgorithmPool& pool;
    bool swapped;
  };

  CreateFunc compoundFirst_{*this, false};
  CreateFunc compoundSecond_{*this, true};
  std::vector<std::unique_ptr<ReusableCompoundAlgorithm>> all_;
  std::vector<ReusableCompoundAlgorithm*> free_;
};

}  // namespace ravelmoor
