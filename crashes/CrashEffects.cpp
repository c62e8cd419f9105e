/*
 * Places a pooled explosion for a crash and makes a struck street light fall. Both functions keep
 * no state: the caller passes itself and its type name, so a warning names the vehicle at fault.
 * If the pool manager, a free explosion or the light's Rigidbody is lacking, the effect is skipped
 * with a warning and the caller carries on.
 */
#include "crashes/CrashEffects.h"

#include <string>

#include "platform/Log.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "police/PoolManager.h"

namespace ravelmoor {

GameObject* CrashEffects::SetOffExplosion(const Component& owner, std::string_view ownerType, Vector3 position,
                                          const Quaternion* rotation) {
  // Named only for a warning: a crash itself builds no strings.
  const auto who = [&] { return std::string(ownerType) + " on " + owner.Object().Path(); };
  PoolManager* pools = PoolManager::instance.Get();
  if (!pools) {
    // The key starts with the caller's type, so police and player crashes each get their own
    // warning.
    owner.GetLog().WarningOnce(std::string(ownerType) + ".noPools",
                               who() + ": no PoolManager in the scene, so crashes show no explosion; add one");
    return nullptr;
  }
  GameObject* explosion = pools->GetBoom();
  if (!explosion) {
    owner.GetLog().WarningOnce(std::string(ownerType) + ".noBoom",
                               who() +
                                   ": the \"Boom\" pool has no free explosion, so this crash shows none; "
                                   "raise the pool's poolAmount");
    return nullptr;
  }
  Transform& placement = explosion->GetTransform();
  placement.SetPosition(position);
  if (rotation) placement.SetRotation(*rotation);
  // Activation comes last, so that whatever runs on enabling finds the explosion already in its
  // place.
  explosion->SetActive(true);
  return explosion;
}

void CrashEffects::KnockOver(const Component& owner, std::string_view ownerType, GameObject& streetLight) {
  Rigidbody* body = streetLight.GetComponent<Rigidbody>();
  if (!body) {
    owner.GetLog().WarningOnce(std::string(ownerType) + ".lightBody",
                               std::string(ownerType) + " on " + owner.Object().Path() + ": the street light " +
                                   streetLight.Path() + " has no Rigidbody to fall with; give it a kinematic one");
    return;
  }
  // Dynamic first: a kinematic body ignores forces.
  body->isKinematic = false;
  body->AddForce(Vector3::Up() * kStreetLightNudge, ForceMode::Force);
}

}  // namespace ravelmoor
