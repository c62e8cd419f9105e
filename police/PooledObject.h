#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

// A taken copy with the entry it came from; kept for designers' tools, the pools do not use it.
struct PooledObject {
  std::string objectName;
  int id = 0;
  Ref<GameObject> pooledItem;
};

}  // namespace ravelmoor
