/*
 * Keeps the object tree consistent as names, active flags and parents change. Each change updates
 * the object's own data and then notifies the world, which does the follow-up work. Parent and
 * child links are stored on both sides, so SetParent edits them together. Questions about the
 * whole tree are answered by walking up the parent links.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace ravelmoor {

void GameObject::SetName(std::string name) {
  // The world lists objects by name, so the object must leave its list while it still carries the
  // old name.
  world_->RemoveFromNameIndex(*this);
  name_ = std::move(name);
  world_->AddToNameIndex(*this);
}

GameObject::GameObject(World& world, std::string name, State state)
    : world_(&world), name_(std::move(name)), state_(state) {}

GameObject::~GameObject() = default;

Engine& GameObject::GetEngine() const { return world_->GetEngine(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->OnActiveSelfChanged(*this);
}

bool GameObject::IsPersistent() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  // Only the top-level object's flag counts; one set on a descendant has no effect.
  return root->persistent_;
}

GameObject& GameObject::Root() {
  GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return *root;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so making an object its own parent is refused too.
  for (const GameObject* ancestor = parent; ancestor; ancestor = ancestor->parent_) {
    if (ancestor == this) return;  // an object cannot become its own descendant
  }
  // World values must be read before the links change, since afterwards they would be worked out
  // from the new parent.
  const Vector3 position = transform_.Position();
  const Quaternion rotation = transform_.Rotation();
  const Vector3 scale = transform_.LossyScale();

  GameObject* oldParent = parent_;
  if (oldParent) std::erase(oldParent->children_, this);
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  transform_.ParentChanged();

  if (worldPositionStays) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    const Vector3 parentScale = parent ? parent->transform_.LossyScale() : Vector3::One();
    // A world scale of 6 under a parent scale of 2 becomes a local 3. A parent scale of 0 cannot
    // be divided by, so the world value is used as it is.
    auto ratio = [](float value, float by) { return by == 0.0f ? value : value / by; };
    transform_.SetLocalScale(
        {ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y), ratio(scale.z, parentScale.z)});
  }
  world_->OnParentChanged(*this, oldParent);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    // The first child of that name wins and there is no backtracking: with two children "Body", a
    // "Wheel" under the second is not found by "Body/Wheel".
    for (const GameObject* child : current->children_) {
      if (child->name_ == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

Component& GameObject::AddComponentOfType(const TypeInfo& type) { return world_->AddComponent(*this, type); }

}  // namespace ravelmoor
