#pragma once

#include "platform/content/FieldValues.h"

namespace ravelmoor {

class GameObject;

// How far from the origin anything of a scene may stand or reach, in metres along each axis.
// Physics loses precision and the navigation grid grows with the square of the extent beyond it.
inline constexpr float kWorldReach = 10000;

// Fails the load, through `context` (which names the file), at the first object of the tree
// whose position, or whose collider, lies beyond kWorldReach.
void CheckWorldBounds(const GameObject& root, FieldReadContext& context);

}  // namespace ravelmoor
