#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/TemplateRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Engine;

// The live objects of the active scene and of the objects kept across scene loads, with their
// lifecycle: creation, activation, the per-frame and per-step dispatch, destruction at the end of
// the frame, and scene replacement after the frame.
class World {
 public:
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& GetEngine() const { return engine_; }

  // A new, active, empty object, at the top level or under `parent`.
  GameObject& CreateObject(std::string_view name, GameObject* parent = nullptr);
  // A copy of a template (or of any object) with its components and their field values;
  // references inside the copied tree point into the copy. An active copy wakes and enables
  // before this returns.
  // Null, with an error in the log, when the template is not set.
  GameObject* Instantiate(const TemplateRef& objectTemplate);
  GameObject* Instantiate(const TemplateRef& objectTemplate, Vector3 position, Quaternion rotation);
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Takes effect at the end of the frame; the object and its children run until then.
  void Destroy(GameObject& object);
  // Keeps the object's top-level ancestor across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // By a path of names from the top level of the scene ("Canvas/ScoreText"), kept objects too.
  GameObject* Find(std::string_view path) const;
  // The first object active in the hierarchy with this name, searching depth first.
  GameObject* FindActiveByName(std::string_view name) const;
  template <class T>
  T* FindComponent() const;
  // Depth first over every live object: the scene's, then the kept ones.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;

  const std::string& ActiveSceneName() const { return activeSceneName_; }
  // Scenes built and started so far; a scene loaded again counts again.
  int ScenesLoaded() const { return scenesLoaded_; }
  // Replaces the scene after the current frame; objects kept across loads stay.
  void LoadScene(std::string_view sceneName);
  // The same, from a scene description given as JSON text (for tests and tools).
  void LoadSceneFromJson(std::string_view sceneName, std::string jsonText);
  bool HasPendingSceneLoad() const { return pendingScene_.has_value(); }
  // True while Shutdown tears everything down, when what a handler would tell may have no reader.
  bool ShuttingDown() const { return shuttingDown_; }
  // Builds and starts a scene now, at a frame boundary. Returns false, with the error logged,
  // when the content is bad; the current scene then stays.
  bool LoadSceneNow(std::string_view sceneName, const std::string* jsonText = nullptr);

  // Frame phases, in the order Engine::RunFrame calls them.
  void RunPendingStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void EndFrame();

  void NotifyFocusLost();
  void NotifyQuit();
  // Taps every running component of `object`.
  void NotifyTap(GameObject& object);
  // Destroys every object, kept ones too, with their handlers.
  void Shutdown();

  int LiveObjectCount() const;

  // Used by GameObject, Component and the content loader.
  GameObject& NewObject(std::string_view name, GameObject::State state);
  // A copy of `original`'s tree that is not in the world, with references remapped into it.
  GameObject& CloneDetached(const GameObject& original, GameObject::State state);
  void AttachDetachedTree(GameObject& root, GameObject* parent);
  void DiscardTree(GameObject& root);
  void OnActiveSelfChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void OnParentChanged(GameObject& object, GameObject* oldParent);
  Component& AddComponent(GameObject& object, const TypeInfo& type);
  const TypeInfo& TypeOf(std::type_index cppType) const;
  void AddToNameIndex(GameObject& object);
  void RemoveFromNameIndex(GameObject& object);

 private:
  // Looked up by a name's view without building a string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  struct PendingScene {
    std::string name;
    std::optional<std::string> jsonText;
  };

  // Logs the misuse when it is not.
  bool IsTemplateSet(const TemplateRef& objectTemplate) const;
  void MakeTreeLive(GameObject& object);
  void MarkTreeDestroying(GameObject& object);
  void Reconcile(Component& component);
  void RefreshHierarchy(GameObject& object);
  void SetHierarchyFlags(GameObject& object, bool parentActive);
  void ReconcileTree(GameObject& object, bool stopRoutinesIfInactive);
  void AddToHookLists(Component& component);
  void RemoveFromHookLists(Component& component);
  void CompactHookLists();
  void DestroyNow(GameObject& object);
  void DestroyTreeHandlers(GameObject& object);
  void FreeTree(GameObject& object);
  void ApplyPendingScene();
  std::vector<GameObject*>& RootListOf(const GameObject& object);
  void RemoveRoot(GameObject& object);
  bool IsReachableActive(const GameObject& object) const;
  GameObject& CloneTree(const GameObject& original, GameObject::State state,
                        std::unordered_map<const EngineObject*, EngineObject*>& copies);
  void AttachRoots(const std::vector<GameObject*>& roots);

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> storage_;
  // Every object by name, so that a search by name looks at the few of that name, not the tree.
  std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> objectsByName_;
  std::vector<GameObject*> sceneRoots_;
  std::vector<GameObject*> persistentRoots_;
  std::vector<Component*> updateList_;
  std::vector<Component*> fixedUpdateList_;
  bool hookListsHaveGaps_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::optional<PendingScene> pendingScene_;
  std::string activeSceneName_;
  int scenesLoaded_ = 0;
  bool shuttingDown_ = false;
};

template <class T>
T* World::FindComponent() const {
  T* found = nullptr;
  ForEachObject([&](GameObject& object) {
    if (!found) found = object.GetComponent<T>();
  });
  return found;
}

template <class T>
T& GameObject::AddComponent() {
  return static_cast<T&>(AddComponentOfType(world_->TypeOf(std::type_index(typeid(T)))));
}

}  // namespace ravelmoor
