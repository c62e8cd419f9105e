#pragma once

#include "platform/core/Ref.h"

namespace ravelmoor {

// A class's static "the one live instance" slot. An instance destroyed with an earlier scene
// leaves the slot empty, so the next scene's instance can take it.
template <class T>
class SingletonSlot {
 public:
  T* Get() const { return instance_.Get(); }
  T* operator->() const { return instance_.operator->(); }
  explicit operator bool() const { return instance_.IsSet(); }
  bool Holds(const T& candidate) const { return instance_.Get() == &candidate; }

  // Registers `candidate` only if no live instance is registered; returns whether it did.
  bool RegisterIfVacant(T& candidate) {
    if (instance_.IsSet()) return false;
    instance_.Reset(&candidate);
    return true;
  }
  void Clear() { instance_.Reset(); }

 private:
  Ref<T> instance_;
};

}  // namespace ravelmoor
