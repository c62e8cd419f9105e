#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace ravelmoor {

class Engine;
class World;

// A node of the scene: a name, a tag, a layer, an active flag, a placement, children and
// components. Objects are created and destroyed through the World.
class GameObject : public EngineObject {
 public:
  enum class State {
    Template,  // part of an object template: never runs, only copied
    Detached,  // being built by a scene load or a copy, not yet in the world
    Live,
  };

  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  // Activation and deactivation run the components' handlers before this returns.
  void SetActive(bool active);

  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  // Keeps the world placement unless worldPositionStays is false. Null makes it a top-level object.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // A descendant by a path of names separated by '/', or null; "" is this object.
  GameObject* FindChild(std::string_view path) const;
  GameObject& Root();

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (const GameObject* child : children_) {
      if (T* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  // Adds a registered component type; on a live active object it wakes and enables at once.
  template <class T>
  T& AddComponent();

  State GetState() const { return state_; }
  // Kept across scene loads, with its top-level ancestor.
  bool IsPersistent() const;
  World& GetWorld() const { return *world_; }
  Engine& GetEngine() const;

  // "Root/Child/This", for messages and the scene dump.
  std::string Path() const;

 private:
  friend class World;
  friend class ObjectBuilder;
  GameObject(World& world, std::string name, State state);
  Component& AddComponentOfType(const struct TypeInfo& type);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool persistent_ = false;  // on a top-level object: kept across scene loads
  bool destroying_ = false;
  bool destroyRequested_ = false;
  State state_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
  std::size_t storageSlot_ = 0;
  std::size_t nameSlot_ = 0;  // in the world's list of objects of this name
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace ravelmoor
