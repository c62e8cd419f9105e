#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The game's side of the analytics client: one event when a run starts, one at the death.
class FirebaseMyScript : public Component {
 public:
  inline static SingletonSlot<FirebaseMyScript> Instance;

  void Awake() override;

  // "Current_Level" directly followed by the scene's name.
  void LevelEvent(std::string_view levelName);
  // "Death_On_Level" directly followed by the scene's name.
  void DeathEvent(std::string_view levelName);

  // The events sent so far in this application's life.
  const std::vector<std::string>& SentEvents() const { return sentEvents_; }

  static void Describe(TypeBuilder<FirebaseMyScript>& type);

 private:
  // Whether the client took the event.
  bool Send(std::string name);

  std::vector<std::string> sentEvents_;
};

}  // namespace ravelmoor
