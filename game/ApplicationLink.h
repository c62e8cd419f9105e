#pragma once

#include "platform/core/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A scene's way for its controls to reach the objects that live for the whole application. A
// control bound to the scene's own copy of those objects would reach nothing once a load has
// made that copy give way to the first one; this reaches the live one through its slot.
class ApplicationLink : public Component {
 public:
  void StopTimeScale();
  void ResumeTimeScale();
  void PauseGame();
  void ResumeGame();
  void Save();

  static void Describe(TypeBuilder<ApplicationLink>& type);

 private:
  class GameManager* Game();
};

}  // namespace ravelmoor
