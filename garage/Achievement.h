#pragma once

#include <string>

namespace ravelmoor {

template <class T>
class TypeBuilder;

struct Achievement {
  std::string name;  // also the lookup key
  int id = 0;
  std::string desc;
  std::string sprite;  // the icon's picture, by name
  bool complete = false;

  static void Describe(TypeBuilder<Achievement>& type);
};

}  // namespace ravelmoor
