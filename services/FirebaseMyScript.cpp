#include "services/FirebaseMyScript.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {

void FirebaseMyScript::Awake() {
  if (!Instance.RegisterIfVacant(*this)) {
    GetWorld().Destroy(Object());
    return;
  }
  GetWorld().DontDestroyOnLoad(Object());
}

// A replay posts nothing: its events were sent when the run was played.
void FirebaseMyScript::LevelEvent(std::string_view levelName) {
  if (GetEngine().GetApp().IsPlayback()) return;
  Send("Current_Level" + std::string(levelName));
  GetLog().Info("Log Event 1 Should Registered");
}

void FirebaseMyScript::DeathEvent(std::string_view levelName) {
  if (GetEngine().GetApp().IsPlayback()) return;
  Send("Death_On_Level" + std::string(levelName));
  GetLog().Info("Log Event 2 Should Registered");
}

void FirebaseMyScript::Send(std::string name) {
  OutsideServices::Of(GetEngine()).Analytics().LogEvent(name);
  sentEvents_.push_back(std::move(name));
}

void FirebaseMyScript::Describe(TypeBuilder<FirebaseMyScript>& type) { (void)type; }

}  // namespace ravelmoor
