#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoxRayTest.h"

namespace ravelmoor {

// A raw side's ray that does the engine's ray work on Bullet's own broadphase walk: each object
// the walk hands over is met with the engine's exact box test (boxes and bodies of boxes), not
// with Bullet's convex cast. `accepts(object)` is the layer filter. Run it with
// `broadphase.rayTest(from, to, ray)`; the walk itself does not shorten as hits are found.
template <class Accepts>
class BulletWalkExactRay : public btBroadphaseRayCallback {
 public:
  BulletWalkExactRay(const btVector3& from, const btVector3& to, Accepts accepts)
      : from_(from), to_(to), accepts_(accepts) {
    const btVector3 direction = (to - from).normalized();
    for (int axis = 0; axis < 3; ++axis) {
      m_rayDirectionInverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
      m_signs[axis] = m_rayDirectionInverse[axis] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (fraction_ == 0) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!accepts_(*object)) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      HitBox(object->getWorldTransform(), static_cast<const btBoxShape&>(*shape));
    } else if (shape->isCompound()) {
      const auto& compound = static_cast<const btCompoundShape&>(*shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) continue;
        HitBox(object->getWorldTransform() * compound.getChildTransform(i),
               static_cast<const btBoxShape&>(*compound.getChildShape(i)));
      }
    }
    return true;
  }

  bool HasHit() const { return hit_; }
  btScalar Fraction() const { return fraction_; }
  const btVector3& HitPoint() const { return hitPoint_; }
  const btVector3& HitNormal() const { return hitNormal_; }

 private:
  // Grown by the engine's hair, so that a ray down a seam between road tiles meets one.
  void HitBox(const btTransform& pose, const btBoxShape& box) {
    constexpr btScalar kSeam = 1e-4f;
    const btVector3 half = box.getHalfExtentsWithMargin() + btVector3(kSeam, kSeam, kSeam);
    btScalar enter = 0;
    int enterAxis = -1;
    if (!SegmentEntersBox(pose, half, from_, to_, enter, enterAxis) || enter >= fraction_) return;
    hit_ = true;
    fraction_ = enter;
    hitNormal_ = EnteredFaceNormal(pose, from_, to_, enterAxis);
    hitPoint_.setInterpolate3(from_, to_, enter);
  }

  btVector3 from_;
  btVector3 to_;
  Accepts accepts_;
  bool hit_ = false;
  btScalar fraction_ = 1;
  btVector3 hitPoint_{0, 0, 0};
  btVector3 hitNormal_{0, 0, 0};
};

}  // namespace ravelmoor
