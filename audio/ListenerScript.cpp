/*
 * Picks up the spawner's player once at start, then copies that object's position, but not its
 * rotation, onto this one every frame.
 */
#include "audio/ListenerScript.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {

void ListenerScript::Start() {
  // Without a spawner, a target set in content stays in use.
  if (const PlayerSpawner* spawner = PlayerSpawner::instance.Get()) target = spawner->player;
}

void ListenerScript::Update() {
  // With no target the listener stays where it last was.
  if (target) GetTransform().SetPosition(target->GetTransform().Position());
}

void ListenerScript::Describe(TypeBuilder<ListenerScript>& type) { type.Field("target", &ListenerScript::target); }

}  // namespace ravelmoor
