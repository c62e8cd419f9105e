#pragma once

// Builds object trees from content descriptions. Internal to the platform.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace ravelmoor {

class ContentStore;
class Engine;

// Two passes, so that a field may refer to any object of the file: first every object and
// component is made, then the fields are read and their references resolved. The result is not
// in the world yet; a failure throws ContentError and leaves nothing behind.
//
// An object description:
//   { "name": "Car", "tag": "Player", "layer": "Default", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//     "components": [ { "type": "CarController", "enabled": true, "maxSpeed": 40, ... } ],
//     "children": [ ... ] }
// or a copy of a template with changes:
//   { "template": "PoliceCar", "name": "...", "position": ..., "components": [...], "children": [...],
//     "overrides": [ { "object": "Body", "type": "CarController", "maxSpeed": 40 },
//                    { "object": "Body", "position": [0, 0.4, 0], "children": [...], "before": "Driver" } ] }
// An override with a "type" changes fields of that component; one without changes the object's own
// keys and may add children, at the end or before the named child.
// References are paths of names: in a scene from its top level ("Canvas/Score"), in a template
// from its root ("" is the root, "Body/Wheel" a descendant).
class ObjectBuilder {
 public:
  enum class Scope { Scene, Template };

  ObjectBuilder(Engine& engine, ContentStore& store, std::string displayFile, Scope scope);
  ~ObjectBuilder();

  // Pass one for one top-level description.
  GameObject& BuildRoot(const nlohmann::json& description);
  // Pass two over everything built. Afterwards the trees belong to the caller.
  void ReadFields();
  const std::vector<GameObject*>& Roots() const { return roots_; }

 private:
  struct PendingComponent {
    Component* component;
    const nlohmann::json* description;
    std::string objectPath;
  };
  struct PendingOverride {
    GameObject* instanceRoot;
    const nlohmann::json* description;
    std::string objectPath;
  };

  GameObject& Build(const nlohmann::json& description, GameObject* parent, const std::string& parentPath);
  GameObject& BuildPlain(const nlohmann::json& description, const std::string& path);
  GameObject& BuildInstance(const nlohmann::json& description, const std::string& path);
  void ChangeObject(GameObject& copy, const nlohmann::json& change, const std::string& instancePath);
  void ApplyCommonKeys(GameObject& object, const nlohmann::json& description, const std::string& path);
  void AddComponents(GameObject& object, const nlohmann::json& description, const std::string& path);
  void AddChildren(GameObject& object, const nlohmann::json& description, const std::string& path);
  GameObject* Resolve(std::string_view path) const;
  [[noreturn]] void Fail(const std::string& objectPath, std::string_view what) const;

  Engine& engine_;
  ContentStore& store_;
  std::string file_;
  Scope scope_;
  GameObject::State state_;
  std::vector<GameObject*> roots_;
  std::vector<PendingComponent> pendingComponents_;
  std::vector<PendingOverride> pendingOverrides_;
  bool handedOver_ = false;
};

}  // namespace ravelmoor
