#pragma once

#include "platform/core/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A template's way to the live advert manager, for controls that cannot name the scene's own
// objects (the settings screen's consent reset).
class ServicesLink : public Component {
 public:
  void ResetConsentForm();

  static void Describe(TypeBuilder<ServicesLink>& type);
};

}  // namespace ravelmoor
