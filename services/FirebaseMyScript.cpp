/*
 * Sends named analytics events and lists those the client accepted; a refused one leaves neither a
 * log line nor an entry.
 */
#include "services/FirebaseMyScript.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {

void FirebaseMyScript::Awake() {
  // A second instance, as when the scene holding it loads again, destroys its own object and
  // leaves the first in place.
  if (!Instance.RegisterIfVacant(*this)) {
    GetWorld().Destroy(Object());
    return;
  }
  GetWorld().DontDestroyOnLoad(Object());
}

void FirebaseMyScript::LevelEvent(std::string_view levelName) {
  if (Send("Current_Level" + std::string(levelName))) GetLog().Info("Log Event 1 Should Registered");
}

void FirebaseMyScript::DeathEvent(std::string_view levelName) {
  if (Send("Death_On_Level" + std::string(levelName))) GetLog().Info("Log Event 2 Should Registered");
}

bool FirebaseMyScript::Send(std::string name) {
  if (!OutsideServices::Of(GetEngine()).Analytics().LogEvent(name)) return false;
  // Recorded last, because the move may empty name, which LogEvent still reads.
  sentEvents_.push_back(std::move(name));
  return true;
}

void FirebaseMyScript::Describe(TypeBuilder<FirebaseMyScript>& type) { (void)type; }

}  // namespace ravelmoor
