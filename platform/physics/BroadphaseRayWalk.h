#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <array>
#include <utility>

namespace ravelmoor {

// Where a ray from `from`, with the given inverse direction, enters the box from `low` to `high`:
// false if not before `limit`, world units along the ray.
inline bool RayEntersBounds(const btVector3& low, const btVector3& high, const btVector3& from,
                            const btVector3& inverse, btScalar limit, btScalar& enter) {
  btScalar first = 0;
  btScalar last = limit;
  for (int axis = 0; axis < 3; ++axis) {
    btScalar in = (low[axis] - from[axis]) * inverse[axis];
    btScalar out = (high[axis] - from[axis]) * inverse[axis];
    if (in > out) std::swap(in, out);
    first = in > first ? in : first;
    last = out < last ? out : last;
    if (first > last) return false;
  }
  enter = first;
  return true;
}

// The inverse of a unit direction, as Bullet's own ray walk takes it.
inline btVector3 InverseDirection(const btVector3& direction) {
  btVector3 inverse(0, 0, 0);
  for (int axis = 0; axis < 3; ++axis) {
    inverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
  }
  return inverse;
}

// The rest of one branch, in the tree's order, still passing over what lies beyond the reach.
template <class Enters, class Reach, class Visit>
void WalkRayThroughBroadphaseBranch(const btDbvtNode* node, Enters& enters, Reach& reach, Visit& visit) {
  btScalar enter = 0;
  if (!enters(node, reach(), enter)) return;
  if (node->isleaf()) {
    visit(node);
    return;
  }
  for (const btDbvtNode* child : node->childs) WalkRayThroughBroadphaseBranch(child, enters, reach, visit);
}

// Walks the broadphase's two trees along a ray, nearer nodes first, and passes over every node
// that begins beyond the nearest hit found so far. Bullet's own walk visits every node along the
// whole length of the ray, which for a long ray that meets a wall early is most of the cost.
//
// `widen` grows every node by that much on each axis, for a bundle of parallel rays around this
// one. `reach()` is how far along the ray a hit still matters; `visit(leaf)` tests the leaf's
// object (its `data` is the broadphase proxy) and may shorten the reach.
template <class Reach, class Visit>
void WalkRayThroughBroadphase(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& direction,
                              const btVector3& widen, Reach&& reach, Visit&& visit) {
  struct Entry {
    const btDbvtNode* node;
    btScalar enter;
  };
  const btVector3 inverse = InverseDirection(direction);
  const auto enters = [&](const btDbvtNode* node, btScalar limit, btScalar& enter) {
    return RayEntersBounds(node->volume.Mins() - widen, node->volume.Maxs() + widen, from, inverse, limit, enter);
  };
  // Deep enough for any tree Bullet keeps: the walk holds one pending child per level.
  constexpr int kDepth = 256;
  std::array<Entry, kDepth> stack;
  int size = 0;
  for (const btDbvt& tree : broadphase.m_sets) {
    btScalar enter = 0;
    if (tree.m_root && enters(tree.m_root, reach(), enter)) stack[size++] = {tree.m_root, enter};
  }
  if (size == 2 && stack[0].enter < stack[1].enter) std::swap(stack[0], stack[1]);
  while (size > 0) {
    const Entry entry = stack[--size];
    if (entry.enter > reach()) continue;
    if (entry.node->isleaf()) {
      visit(entry.node);
      continue;
    }
    const btScalar limit = reach();
    Entry children[2];
    int count = 0;
    for (const btDbvtNode* child : entry.node->childs) {
      btScalar enter = 0;
      if (enters(child, limit, enter)) children[count++] = {child, enter};
    }
    if (count == 2 && children[0].enter < children[1].enter) std::swap(children[0], children[1]);
    if (size + count > kDepth) {
      for (int i = 0; i < count; ++i) WalkRayThroughBroadphaseBranch(children[i].node, enters, reach, visit);
      continue;
    }
    for (int i = 0; i < count; ++i) stack[size++] = children[i];  // the nearer child last: popped first
  }
}

// Whether the ray meets the box `bounds` (low, high) before `lambdaMax`: Bullet's btRayAabb2,
// comparison for comparison, so that a walk with it meets exactly the nodes Bullet's walk meets.
inline bool RayMeetsBoundsAsBullet(const btVector3 bounds[2], const btVector3& from, const btVector3& inverse,
                                   const unsigned signs[3], btScalar lambdaMax) {
  btScalar tmin = (bounds[signs[0]].getX() - from.getX()) * inverse.getX();
  btScalar tmax = (bounds[1 - signs[0]].getX() - from.getX()) * inverse.getX();
  const btScalar tymin = (bounds[signs[1]].getY() - from.getY()) * inverse.getY();
  const btScalar tymax = (bounds[1 - signs[1]].getY() - from.getY()) * inverse.getY();
  if (tmin > tymax || tymin > tmax) return false;
  if (tymin > tmin) tmin = tymin;
  if (tymax < tmax) tmax = tymax;
  const btScalar tzmin = (bounds[signs[2]].getZ() - from.getZ()) * inverse.getZ();
  const btScalar tzmax = (bounds[1 - signs[2]].getZ() - from.getZ()) * inverse.getZ();
  if (tmin > tzmax || tzmin > tmax) return false;
  if (tzmin > tmin) tmin = tzmin;
  if (tzmax < tmax) tmax = tzmax;
  return tmin < lambdaMax && tmax > 0;
}

template <class Visit>
void WalkShortRayBranch(const btDbvtNode* node, const btVector3& from, const btVector3& inverse,
                        const unsigned signs[3], btScalar lambdaMax, Visit& visit) {
  const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
  if (!RayMeetsBoundsAsBullet(bounds, from, inverse, signs, lambdaMax)) return;
  if (node->isleaf()) {
    visit(node);
    return;
  }
  WalkShortRayBranch(node->childs[1], from, inverse, signs, lambdaMax, visit);
  WalkShortRayBranch(node->childs[0], from, inverse, signs, lambdaMax, visit);
}

// Bullet's own walk along a short ray (btDbvtBroadphase::rayTest): both trees, depth first,
// every node the segment meets in the order Bullet meets them, without ordering or pruning. A
// wheel's ray goes through most of the few nodes it meets, where the nearest-first walk's
// bookkeeping and its hard-to-guess branches cost more on the clock than they save. Inlined with
// `visit(leaf)` rather than behind a virtual call per leaf.
template <class Visit>
void WalkShortRayThroughBroadphase(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                                   Visit&& visit) {
  const btVector3 direction = (to - from).normalized();
  const btVector3 inverse = InverseDirection(direction);
  const unsigned signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
  const btScalar lambdaMax = direction.dot(to - from);
  constexpr int kDepth = 256;
  std::array<const btDbvtNode*, kDepth> stack;
  for (const btDbvt& tree : broadphase.m_sets) {
    if (!tree.m_root) continue;
    int size = 0;
    stack[size++] = tree.m_root;
    while (size > 0) {
      const btDbvtNode* node = stack[--size];
      const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
      if (!RayMeetsBoundsAsBullet(bounds, from, inverse, signs, lambdaMax)) continue;
      if (node->isleaf()) {
        visit(node);
      } else if (size + 2 > kDepth) {
        WalkShortRayBranch(node->childs[1], from, inverse, signs, lambdaMax, visit);
        WalkShortRayBranch(node->childs[0], from, inverse, signs, lambdaMax, visit);
      } else {
        stack[size++] = node->childs[0];
        stack[size++] = node->childs[1];
      }
    }
  }
}

}  // namespace ravelmoor
