#pragma once

#include "platform/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A screen's way to the outside services' live components, for controls in templates that
// cannot name the scene's own objects.
class ServicesLink : public Component {
 public:
  void ResetConsentForm();
  void PostScoreToLeaderboard();

  static void Describe(TypeBuilder<ServicesLink>& type);
};

}  // namespace ravelmoor
