#pragma once

#include <string>

#include "platform/content/TemplateRef.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// One entry of the pool manager: poolAmount copies of objectTemplate join the pool named objectName.
struct PoolObject {
  std::string objectName;  // "PoliceCar", "PoliceVan", "PoliceTank", "BurnedPolice", "BurnedPoliceVan" or "Boom"
  int id = 0;              // the designer's own number; nothing reads it
  int poolAmount = 0;
  TemplateRef objectTemplate;

  static void Describe(TypeBuilder<PoolObject>& type);
};

}  // namespace ravelmoor
