#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "tests/support/Journal.h"

namespace ravelmoor::testing {

// Writes "A touched B" and "A entered B" to the journal; can deactivate its own object or
// destroy the other one from inside the notification.
class ContactProbe : public Component {
 public:
  bool deactivateSelf = false;
  bool destroyOther = false;

  static void Describe(TypeBuilder<ContactProbe>& type) {
    type.Field("deactivateSelf", &ContactProbe::deactivateSelf);
    type.Field("destroyOther", &ContactProbe::destroyOther);
  }

  void OnContactBegin(const Contact& contact) override {
    Journal().push_back(Object().Name() + " touched " + contact.other->Name());
    lastNormal = contact.normal;
    React(*contact.other);
  }
  void OnTriggerEnter(GameObject& other) override {
    Journal().push_back(Object().Name() + " entered " + other.Name());
    React(other);
  }

  Vector3 lastNormal;

 private:
  void React(GameObject& other) {
    if (destroyOther) GetWorld().Destroy(other);
    if (deactivateSelf) Object().SetActive(false);
  }
};

}  // namespace ravelmoor::testing
