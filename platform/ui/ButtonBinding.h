#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// One operation a button calls when tapped: `method` on the object `target`, on its component
// of type `component`, or, with `component` empty, on the first of its components that has it.
// An operation that takes a text (a scene name, an address) gets `argument`.
struct ButtonBinding {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  std::string argument;

  static void Describe(TypeBuilder<ButtonBinding>& type);
};

}  // namespace ravelmoor
