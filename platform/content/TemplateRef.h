#pragma once

#include <string>

namespace ravelmoor {

class GameObject;

// An object template from content/templates, copied with World::Instantiate.
struct TemplateRef {
  const GameObject* prototype = nullptr;
  std::string name;

  explicit operator bool() const { return prototype != nullptr; }
};

}  // namespace ravelmoor
