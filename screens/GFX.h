#pragma once

#include "platform/content/DataAsset.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The graphics settings the player chooses; the settings screen applies them.
struct GFX : DataAsset {
  int shadows = 1;     // 1 on, 0 off
  int resolution = 2;  // 2 full, 1 half, 0 low

  static void Describe(TypeBuilder<GFX>& type);
};

}  // namespace ravelmoor
