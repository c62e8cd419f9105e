#pragma once

#include <memory>

#include "platform/physics/BulletState.h"

namespace ravelmoor {

// The Bullet shape of a collider at its object's current scale, centred on the collider's centre;
// null (with the reason logged once) when a mesh has nothing to collide with.
std::unique_ptr<btCollisionShape> BuildBulletShape(const Collider& collider, ColliderState& state);

// Whether the shape last built for the collider is still the one BuildBulletShape would build, so
// that a body coming back into the world (a wreck, a pooled vehicle) makes no new one.
bool BulletShapeStillFits(const Collider& collider, const ColliderState& state);

}  // namespace ravelmoor
