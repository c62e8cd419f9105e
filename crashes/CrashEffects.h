#pragma once

#include <string_view>

#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Component;
class GameObject;

// What police and player crashes share: the explosion from the "Boom" pool and the street light
// that a crash knocks over.
class CrashEffects {
 public:
  // Takes a free explosion, places it and activates it. Without a pool manager or a free copy
  // the crash goes on without one, with one warning per cause naming `owner`.
  static GameObject* SetOffExplosion(const Component& owner, std::string_view ownerType, Vector3 position,
                                     const Quaternion* rotation);
  // The light's kinematic body starts to fall, nudged up so that it comes free of its footing.
  static void KnockOver(const Component& owner, std::string_view ownerType, GameObject& streetLight);

  static constexpr float kExplosionHeight = 1.5f;  // above the vehicle's origin
  static constexpr float kStreetLightNudge = 10;   // newtons, straight up, for one step
};

}  // namespace ravelmoor
