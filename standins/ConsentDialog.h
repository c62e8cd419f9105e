#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class GameObject;

// The consent form of the consent stand-in, in our own interface: it comes up when the
// service has loaded the form and waits for the player's answer.
class ConsentDialog : public Component {
 public:
  Ref<GameObject> dialog;

  void Awake() override;
  void Update() override;
  void Agree();
  void Decline();

  static void Describe(TypeBuilder<ConsentDialog>& type);

 private:
  void Answer(bool agreed);
};

}  // namespace ravelmoor
