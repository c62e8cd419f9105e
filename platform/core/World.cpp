/*
 * Owns the game objects and runs their lives, from creation or cloning through start-up and
 * updates to destruction and scene changes. A tree is put together while Detached, when no handler
 * runs, and then attached, which makes it Live and lets Reconcile bring each component in line
 * with its flags. Destroy and LoadScene only queue a request, which EndFrame carries out. storage_
 * owns each object, while the root, child, name and hook lists hold plain pointers, so these must
 * let go of an object before it is freed.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentStore.h"
#include "platform/content/FieldValues.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineRunner.h"

namespace ravelmoor {

World::World(Engine& engine) : engine_(engine) {
  updateList_.reserve(256);
  fixedUpdateList_.reserve(256);
  pendingStarts_.reserve(256);
  pendingDestroy_.reserve(64);
}

World::~World() {
  Shutdown();
  // What is left are the templates' objects, which never ran.
  storage_.clear();
}

GameObject& World::NewObject(std::string_view name, GameObject::State state) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::string(name), state));
  // The index the object is about to take, remembered so that FreeTree can remove it without a
  // search.
  object->storageSlot_ = storage_.size();
  AddToNameIndex(*object);
  return *storage_.emplace_back(std::move(object));
}

// Each name has a vector of its objects, and nameSlot_ is the object's index there. Removal looks
// the vector up by name_ again, so the name must not change while the object is indexed.
void World::AddToNameIndex(GameObject& object) {
  auto named = objectsByName_.find(std::string_view(object.name_));
  if (named == objectsByName_.end()) named = objectsByName_.try_emplace(object.name_).first;
  object.nameSlot_ = named->second.size();
  named->second.push_back(&object);
}

void World::RemoveFromNameIndex(GameObject& object) {
  std::vector<GameObject*>& named = objectsByName_.find(std::string_view(object.name_))->second;
  assert(object.nameSlot_ < named.size() && named[object.nameSlot_] == &object);
  // The last entry fills the gap: taking B out of [A, B, C, D] gives [A, D, C], and D's slot
  // becomes 1. An object that is itself last is written over itself and then popped.
  named[object.nameSlot_] = named.back();
  named[object.nameSlot_]->nameSlot_ = object.nameSlot_;
  named.pop_back();
}

const TypeInfo& World::TypeOf(std::type_index cppType) const {
  const TypeInfo* type = engine_.GetTypes().Find(cppType);
  assert(type && "a component type used from code must be registered");
  return *type;
}

Component& World::AddComponent(GameObject& object, const TypeInfo& type) {
  assert(type.category == TypeCategory::Component);
  std::unique_ptr<Component> component = type.createComponent();
  component->object_ = &object;
  component->type_ = &type;
  Component& added = *object.components_.emplace_back(std::move(component));
  // Awake may run inside this call, so object_ and type_ have to be set by now. In a tree that is
  // not live the component stays silent until the tree is attached.
  if (object.state_ == GameObject::State::Live) Reconcile(added);
  return added;
}

GameObject& World::CreateObject(std::string_view name, GameObject* parent) {
  GameObject& object = NewObject(name, GameObject::State::Detached);
  AttachDetachedTree(object, parent);
  return object;
}

// Copies a tree and records which copy stands for which original. The state must not be Live, or
// AddComponent would wake a component before its fields are copied. References are left to
// CloneDetached, which needs the finished map.
GameObject& World::CloneTree(const GameObject& original, GameObject::State state, CopyMap& copies) {
  GameObject& copy = NewObject(original.name_, state);
  copies[&original] = &copy;
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  copy.transform_.SetLocalPosition(original.transform_.LocalPosition());
  copy.transform_.SetLocalRotation(original.transform_.LocalRotation());
  copy.transform_.SetLocalScale(original.transform_.LocalScale());
  for (const auto& component : original.components_) {
    const TypeInfo& type = component->Type();
    Component& copiedComponent = AddComponent(copy, type);
    copiedComponent.enabled_ = component->enabled_;
    // Only described fields and the enabled flag carry over; other members start as in any newly
    // created component.
    CopyDescribedFields(type, type.componentSelf(&copiedComponent), type.componentSelf(component.get()));
    copies[component.get()] = &copiedComponent;
  }
  for (const GameObject* child : original.children_) {
    GameObject& copiedChild = CloneTree(*child, state, copies);
    copiedChild.parent_ = &copy;
    copiedChild.transform_.ParentChanged();
    copy.children_.push_back(&copiedChild);
  }
  return copy;
}

GameObject& World::CloneDetached(const GameObject& original, GameObject::State state) {
  CopyMap copies;
  GameObject& copy = CloneTree(original, state, copies);
  // A reference may lead to a part of the tree that was copied after the component holding it, so
  // remapping waits until everything has its copy. The map holds objects as well, and the cast
  // picks out the components.
  for (const auto& [source, copied] : copies) {
    if (auto* component = dynamic_cast<Component*>(copied)) {
      const TypeInfo& type = component->Type();
      RemapDescribedFields(type, type.componentSelf(component), copies, engine_.GetTypes());
    }
  }
  return copy;
}

bool World::IsTemplateSet(const TemplateRef& objectTemplate) const {
  if (!objectTemplate) engine_.GetLog().Error("Instantiate: the template is not set; set it on the designer field");
  return static_cast<bool>(objectTemplate);
}

GameObject* World::Instantiate(const TemplateRef& objectTemplate) {
  return IsTemplateSet(objectTemplate) ? &Instantiate(*objectTemplate.prototype) : nullptr;
}

GameObject* World::Instantiate(const TemplateRef& objectTemplate, Vector3 position, Quaternion rotation) {
  if (!IsTemplateSet(objectTemplate)) return nullptr;
  GameObject& copy = CloneDetached(*objectTemplate.prototype, GameObject::State::Detached);
  // Set while the copy is still detached, so Awake and OnEnable already see the final placement.
  // The copy gets no parent, which makes local and world placement the same.
  copy.transform_.SetLocalPosition(position);
  copy.transform_.SetLocalRotation(rotation);
  AttachDetachedTree(copy, nullptr);
  return &copy;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
  GameObject& copy = CloneDetached(original, GameObject::State::Detached);
  AttachDetachedTree(copy, parent);
  return copy;
}

void World::MakeTreeLive(GameObject& object) {
  object.state_ = GameObject::State::Live;
  for (GameObject* child : object.children_) MakeTreeLive(*child);
}

void World::MarkTreeDestroying(GameObject& object) {
  object.destroying_ = true;
  for (GameObject* child : object.children_) MarkTreeDestroying(*child);
}

void World::AttachDetachedTree(GameObject& root, GameObject* parent) {
  assert(root.state_ == GameObject::State::Detached);
  // State, parent link, list entry and flags are all settled before ReconcileTree, because
  // handlers run there and may search or change the world.
  MakeTreeLive(root);
  root.parent_ = parent;
  root.transform_.ParentChanged();
  if (parent) {
    parent->children_.push_back(&root);
  } else {
    sceneRoots_.push_back(&root);
  }
  // Under an inactive parent the new tree becomes live but stays asleep until that parent is
  // activated.
  SetHierarchyFlags(root, !parent || parent->activeInHierarchy_);
  ReconcileTree(root, false);
}

void World::AttachRoots(const std::vector<GameObject*>& roots) {
  // Every object of the load is in place before the first creation handler runs.
  for (GameObject* root : roots) {
    MakeTreeLive(*root);
    root->parent_ = nullptr;
    root->transform_.ParentChanged();
    sceneRoots_.push_back(root);
    SetHierarchyFlags(*root, true);
  }
  // Destroy only queues, so a handler that calls it here cannot free a root further down this
  // list.
  for (GameObject* root : roots) ReconcileTree(*root, false);
}

// Frees a tree that is not live, without calling any handler. FreeTree does not touch the parent's
// child list, so the entry there is erased first.
void World::DiscardTree(GameObject& root) {
  assert(root.state_ != GameObject::State::Live);
  if (root.parent_) std::erase(root.parent_->children_, &root);
  FreeTree(root);
}

// Writes flags only and runs no handler, so a whole subtree is consistent before ReconcileTree
// acts on it. An inactive object passes false down, whatever its children's activeSelf_ says.
void World::SetHierarchyFlags(GameObject& object, bool parentActive) {
  object.activeInHierarchy_ =
      object.state_ == GameObject::State::Live && !object.destroying_ && object.activeSelf_ && parentActive;
  for (GameObject* child : object.children_) SetHierarchyFlags(*child, object.activeInHierarchy_);
}

void World::ReconcileTree(GameObject& object, bool stopRoutinesIfInactive) {
  // Handlers may add components or children while this runs: walk by index.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    Reconcile(component);
    // Routines end once the object goes inactive, after OnDisable. Switching off just the
    // component goes through Reconcile alone, which does not stop them.
    if (stopRoutinesIfInactive && !object.activeInHierarchy_) engine_.GetRoutines().StopAll(component);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) ReconcileTree(*object.children_[i], stopRoutinesIfInactive);
}

// Compares what a component should be doing with running_ and calls handlers only for the
// difference, so a repeated call with nothing changed does nothing. Awake comes once, when the
// object is first active, even if the component itself is disabled.
void World::Reconcile(Component& component) {
  GameObject& object = *component.object_;
  if (object.state_ != GameObject::State::Live) return;
  if (object.activeInHierarchy_ && !component.awoken_) {
    // Set before the call, so that a Reconcile triggered from inside Awake does not run it again.
    component.awoken_ = true;
    component.Awake();
  }
  // Awake may have changed anything; decide on what is true now.
  const bool shouldRun = component.enabled_ && object.activeInHierarchy_;
  if (shouldRun && !component.running_) {
    // Flag and lists are updated before OnEnable. If that handler disables the component, the
    // nested Reconcile finds it running and undoes all of this properly.
    component.running_ = true;
    AddToHookLists(component);
    // Disabling and enabling before the start-up queues the component twice; RunPendingStarts
    // skips the second entry because started_ is set by then.
    if (!component.started_) pendingStarts_.emplace_back(&component);
    component.OnEnable();
  } else if (!shouldRun && component.running_) {
    component.running_ = false;
    RemoveFromHookLists(component);
    component.OnDisable();
  }
}

void World::RefreshHierarchy(GameObject& object) {
  if (object.state_ != GameObject::State::Live) return;
  const bool parentActive = !object.parent_ || object.parent_->activeInHierarchy_;
  const bool nowActive = !object.destroying_ && object.activeSelf_ && parentActive;
  // Changing activeSelf_ below an inactive parent has no effect on actual activity, so it ends
  // here without a walk or a handler.
  if (nowActive == object.activeInHierarchy_) return;
  SetHierarchyFlags(object, parentActive);
  ReconcileTree(object, true);
}

void World::OnActiveSelfChanged(GameObject& object) { RefreshHierarchy(object); }

void World::OnEnabledChanged(Component& component) { Reconcile(component); }

// Expects parent_ to hold the new parent already. The root lists matter only when an object gains
// its first parent or loses its last; a move between two parents goes straight to the refresh.
void World::OnParentChanged(GameObject& object, GameObject* oldParent) {
  if (object.state_ != GameObject::State::Live) return;
  if (!oldParent && object.parent_) {
    RemoveRoot(object);
  } else if (oldParent && !object.parent_) {
    // Leaving a kept hierarchy keeps the object across loads too.
    (oldParent->Root().persistent_ ? persistentRoots_ : sceneRoots_).push_back(&object);
    // Has to agree with the list chosen above, since RootListOf goes by this flag when the object
    // is removed.
    object.persistent_ = oldParent->Root().persistent_;
  }
  RefreshHierarchy(object);
}

// The slot remembers the component's index in each list, so removal needs no search.
void World::AddToHookLists(Component& component) {
  const std::uint32_t hooks = component.type_->hooks;
  if (hooks & kHookUpdate) {
    component.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&component);
  }
  if (hooks & kHookFixedUpdate) {
    component.fixedUpdateSlot_ = static_cast<int>(fixedUpdateList_.size());
    fixedUpdateList_.push_back(&component);
  }
}

void World::RemoveFromHookLists(Component& component) {
  // A gap, not an erase: the lists may be being walked right now.
  if (component.updateSlot_ >= 0) updateList_[component.updateSlot_] = nullptr;
  if (component.fixedUpdateSlot_ >= 0) fixedUpdateList_[component.fixedUpdateSlot_] = nullptr;
  // FreeTree removes components again after they were disabled. Without the reset, that second
  // call could blank an entry that compaction has since given to another component.
  component.updateSlot_ = -1;
  component.fixedUpdateSlot_ = -1;
  hookListsHaveGaps_ = true;
}

// Closes the gaps in order and rewrites the slots that shifted: [A, null, C] becomes [A, C], and
// C's slot goes from 2 to 1. It moves entries, so it must not run while either list is being
// walked.
void World::CompactHookLists() {
  if (!hookListsHaveGaps_) return;
  auto compact = [](std::vector<Component*>& list, int Component::*slot) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
  };
  compact(updateList_, &Component::updateSlot_);
  compact(fixedUpdateList_, &Component::fixedUpdateSlot_);
  hookListsHaveGaps_ = false;
}

void World::RunPendingStarts() {
  // Start-ups may enable more components; those start in the same pass.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    // The queue holds Refs, so a component freed since it was queued comes back as null.
    Component* component = pendingStarts_[i].Get();
    // One that was switched off before its turn is dropped here. As started_ is still false,
    // Reconcile queues it again when it is next enabled.
    if (!component || component->started_ || !component->running_) continue;
    component->started_ = true;
    component->Start();
  }
  pendingStarts_.clear();
}

void World::RunFixedUpdates() {
  // Components enabled during the pass wait for their start-up: the end stays where it was.
  for (std::size_t i = 0, count = fixedUpdateList_.size(); i < count; ++i) {
    // Read by index each time, because a handler that enables components can make the list
    // reallocate. Null marks a component that stopped running, and started_ holds back one whose
    // Start has not run yet.
    Component* component = fixedUpdateList_[i];
    if (component && component->started_) component->FixedUpdate();
  }
}

void World::RunUpdates() {
  for (std::size_t i = 0, count = updateList_.size(); i < count; ++i) {
    Component* component = updateList_[i];
    if (component && component->started_) component->Update();
  }
}

// The object stays alive and active until EndFrame, so code that is running now can go on using
// it. destroyRequested_ keeps repeated calls from queueing it twice.
void World::Destroy(GameObject& object) {
  if (object.state_ != GameObject::State::Live) {
    engine_.GetLog().Error("Destroy: \"" + object.Name() +
                           "\" is a template or not in the world; only copies can be destroyed");
    return;
  }
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  pendingDestroy_.emplace_back(&object);
}

void World::DontDestroyOnLoad(GameObject& object) {
  // Persistence belongs to whole trees: asking for a child keeps its root and everything below
  // that.
  GameObject& root = object.Root();
  if (root.persistent_ || root.state_ != GameObject::State::Live) return;
  root.persistent_ = true;
  std::erase(sceneRoots_, &root);
  persistentRoots_.push_back(&root);
}

// Destruction comes first, so a scene requested by an OnDestroy handler is loaded in the same
// call. Compaction comes last because both earlier steps leave gaps.
void World::EndFrame() {
  // The size is read again each time round, so objects that handlers queue meanwhile go in this
  // pass too. An object already freed with its parent's tree shows as null.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    if (GameObject* object = pendingDestroy_[i].Get()) DestroyNow(*object);
  }
  pendingDestroy_.clear();
  if (pendingScene_) ApplyPendingScene();
  CompactHookLists();
}

// Runs in a fixed order: the whole tree is marked, OnDisable reaches its running components, then
// OnDestroy follows, and only then is the tree unlinked and freed. Handlers therefore still find
// it in place. The destroying_ mark stops a nested call and keeps a handler from activating the
// tree again.
void World::DestroyNow(GameObject& object) {
  if (object.state_ != GameObject::State::Live || object.destroying_) return;
  MarkTreeDestroying(object);
  SetHierarchyFlags(object, false);
  ReconcileTree(object, true);
  DestroyTreeHandlers(object);
  if (object.parent_) {
    std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    object.transform_.ParentChanged();
  } else {
    RemoveRoot(object);
  }
  FreeTree(object);
}

void World::DestroyTreeHandlers(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    engine_.GetDelayedCalls().CancelAll(component);
    engine_.GetRoutines().StopAll(component);
    // Pairs with Awake: a component whose object was never active gets neither.
    if (component.awoken_) component.OnDestroy();
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) DestroyTreeHandlers(*object.children_[i]);
}

void World::FreeTree(GameObject& object) {
  while (!object.children_.empty()) {
    GameObject* child = object.children_.back();
    object.children_.pop_back();
    FreeTree(*child);
  }
  for (const auto& component : object.components_) RemoveFromHookLists(*component);
  RemoveFromNameIndex(object);
  // Read only after the children are gone, since freeing them may have moved this object to
  // another slot.
  const std::size_t slot = object.storageSlot_;
  // Holds the object until the function returns, so its destructor runs when storage_ is
  // consistent again.
  std::unique_ptr<GameObject> owned = std::move(storage_[slot]);
  // The last object fills the gap: freeing slot 1 of 4 moves slot 3 there. When the freed slot is
  // itself the last, its pointer is already empty and must not be followed.
  if (slot + 1 != storage_.size()) {
    storage_[slot] = std::move(storage_.back());
    storage_[slot]->storageSlot_ = slot;
  }
  storage_.pop_back();
}

std::vector<GameObject*>& World::RootListOf(const GameObject& object) {
  return object.persistent_ ? persistentRoots_ : sceneRoots_;
}

void World::RemoveRoot(GameObject& object) { std::erase(RootListOf(object), &object); }

// Only notes the request; a second one before EndFrame replaces the first.
void World::LoadScene(std::string_view sceneName) {
  pendingScene_ = PendingScene{std::string(sceneName), std::nullopt};
}

void World::LoadSceneFromJson(std::string_view sceneName, std::string jsonText) {
  pendingScene_ = PendingScene{std::string(sceneName), std::move(jsonText)};
}

void World::ApplyPendingScene() {
  // Taken out and cleared before loading, so a scene requested by a handler during the load is
  // kept for the next EndFrame.
  PendingScene scene = std::move(*pendingScene_);
  pendingScene_.reset();
  LoadSceneNow(scene.name, scene.jsonText ? &*scene.jsonText : nullptr);
}

// Builds the new scene completely before touching the old one, so a ContentError is logged and
// leaves the current scene running.
bool World::LoadSceneNow(std::string_view sceneName, const std::string* jsonText) {
  std::vector<GameObject*> newRoots;
  try {
    newRoots = engine_.GetContent().BuildScene(sceneName, jsonText);
  } catch (const ContentError& error) {
    engine_.GetLog().Error(error.what());
    return false;
  }
  // A copy, because DestroyNow erases from sceneRoots_ during the loop, and of Refs, so that a
  // root freed in the meantime is skipped. Persistent roots are in the other list and survive.
  const std::vector<Ref<GameObject>> oldRoots(sceneRoots_.begin(), sceneRoots_.end());
  for (const Ref<GameObject>& root : oldRoots) {
    if (root) DestroyNow(*root);
  }
  activeSceneName_ = std::string(sceneName);
  ++scenesLoaded_;
  AttachRoots(newRoots);
  return true;
}

namespace {

void VisitTree(GameObject& object, const std::function<void(GameObject&)>& visit) {
  visit(object);
  for (std::size_t i = 0; i < object.Children().size(); ++i) VisitTree(*object.Children()[i], visit);
}

// Searches depth first, an object before its children. An inactive object hides everything below
// it.
GameObject* FindActiveIn(GameObject& object, std::string_view name) {
  if (!object.IsActiveInHierarchy()) return nullptr;
  if (object.Name() == name) return &object;
  for (GameObject* child : object.Children()) {
    if (GameObject* found = FindActiveIn(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  for (std::size_t i = 0; i < sceneRoots_.size(); ++i) VisitTree(*sceneRoots_[i], visit);
  for (std::size_t i = 0; i < persistentRoots_.size(); ++i) VisitTree(*persistentRoots_[i], visit);
}

// For "Car/Body/Wheel" it looks for roots named "Car" and asks each for "Body/Wheel", going on to
// the next root of that name if one has no such child. A path without a slash returns the root
// itself, active or not.
GameObject* World::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto* roots : {&sceneRoots_, &persistentRoots_}) {
    for (GameObject* root : *roots) {
      if (root->Name() != rootName) continue;
      if (slash == std::string_view::npos) return root;
      if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

// What the depth-first search demands of every object on the way down to a match.
bool World::IsReachableActive(const GameObject& object) const {
  const GameObject* node = &object;
  for (; node->parent_; node = node->parent_) {
    if (!node->activeInHierarchy_) return false;
  }
  // A live object without a parent is one of the roots the search starts from.
  return node->activeInHierarchy_ && node->state_ == GameObject::State::Live;
}

// The name index spares the tree walk when at most one candidate qualifies. It also lists
// templates and detached objects, which IsReachableActive rules out.
GameObject* World::FindActiveByName(std::string_view name) const {
  const auto named = objectsByName_.find(name);
  if (named == objectsByName_.end()) return nullptr;
  GameObject* only = nullptr;
  int reachable = 0;
  for (GameObject* object : named->second) {
    if (!IsReachableActive(*object)) continue;
    only = object;
    // Two are enough to know that the tree must decide, because removals shuffle the index and its
    // order means nothing.
    if (++reachable > 1) break;
  }
  // Several: the tree's own order picks the first.
  if (reachable < 2) return only;
  for (const auto* roots : {&sceneRoots_, &persistentRoots_}) {
    for (GameObject* root : *roots) {
      if (GameObject* found = FindActiveIn(*root, name)) return found;
    }
  }
  return nullptr;
}

namespace {

// A snapshot of Refs, since the handlers called from it may create, disable or free components.
// That is why the callers check each entry again before use.
std::vector<Ref<Component>> RunningComponents(const World& world) {
  std::vector<Ref<Component>> running;
  world.ForEachObject([&](GameObject& object) {
    for (const auto& component : object.Components()) {
      if (component->IsActiveAndEnabled()) running.emplace_back(component.get());
    }
  });
  return running;
}

}  // namespace

void World::NotifyFocusLost() {
  for (const Ref<Component>& component : RunningComponents(*this)) {
    if (component && component->IsActiveAndEnabled()) component->OnFocusLost();
  }
}

void World::NotifyQuit() {
  for (const Ref<Component>& component : RunningComponents(*this)) {
    if (component && component->IsActiveAndEnabled()) component->OnQuit();
  }
}

void World::NotifyTap(GameObject& object) {
  // Only this object's own running components hear the tap; it is not passed on to parents or
  // children.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (component.running_) component.OnTap();
  }
}

// The destructor calls this too; once the root lists are empty, the loop is skipped.
void World::Shutdown() {
  shuttingDown_ = true;
  pendingScene_.reset();
  // Handlers may create objects while they are torn down; a few rounds empty the world.
  for (int round = 0; round < 8 && (!sceneRoots_.empty() || !persistentRoots_.empty()); ++round) {
    std::vector<Ref<GameObject>> roots(sceneRoots_.begin(), sceneRoots_.end());
    roots.insert(roots.end(), persistentRoots_.begin(), persistentRoots_.end());
    for (const Ref<GameObject>& root : roots) {
      if (root) DestroyNow(*root);
    }
    // Requests queued by handlers can be dropped, because the next round starts again from the
    // roots that remain.
    pendingDestroy_.clear();
  }
  pendingStarts_.clear();
  CompactHookLists();
}

// storage_ holds templates and detached trees as well, so its size would be too high. An object
// waiting to be destroyed still counts.
int World::LiveObjectCount() const {
  return static_cast<int>(std::count_if(storage_.begin(), storage_.end(),
                                        [](const auto& object) { return object->state_ == GameObject::State::Live; }));
}

}  // namespace ravelmoor
