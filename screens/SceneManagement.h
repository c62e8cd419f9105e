#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SingletonSlot.h"
#include "platform/time/Routine.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The menu's and the pause screen's ways to another scene. Not kept across scene loads: every
// scene that needs it holds one, and the first to start takes the slot.
class SceneManagement : public Component {
 public:
  inline static SingletonSlot<SceneManagement> Instance;

  void Start() override { Instance.RegisterIfVacant(*this); }

  // The run starts 1 s after the press (of game time), through "PlayButtonDelay", in the
  // selected place.
  void PlayButton() { Invoke("PlayButtonDelay", 1); }
  void PlayButtonDelay();
  void Garage();
  void Exit();
  void LoadCustomScene(const std::string& sceneName);
  // The named scene 0.75 s of game time later.
  void LoadCustomSceneWithDealy(const std::string& sceneName);

  static void Describe(TypeBuilder<SceneManagement>& type);

 private:
  Routine DelayScene(std::string sceneName);
};

}  // namespace ravelmoor
