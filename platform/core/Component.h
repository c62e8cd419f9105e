#pragma once

#include <string_view>

#include "platform/core/Ref.h"
#include "platform/maths/Vector3.h"
#include "platform/time/Routine.h"

namespace ravelmoor {

class Engine;
class GameClock;
class GameObject;
class Log;
class Random;
class Transform;
class World;
struct TypeInfo;

// What a contact-begin notification tells the component about the other solid object.
struct Contact {
  GameObject* other = nullptr;
  Vector3 point;
  Vector3 normal;  // pointing from the other object toward this one
};

// A behaviour attached to a game object. The engine calls the virtual hooks below; a class
// overrides what it uses. Hooks run only while the component is enabled and its object is active
// in the hierarchy, except Awake, which runs once when the object first becomes active.
class Component : public EngineObject {
 public:
  ~Component() override = default;

  // Once, when the object first becomes active (at creation for an active object), before any
  // Start of the same load.
  virtual void Awake() {}
  // Every time the component starts running: enabled on an active object.
  virtual void OnEnable() {}
  // Once, before the first Update or FixedUpdate, the first time the component runs.
  virtual void Start() {}
  virtual void Update() {}
  // Every physics step; GameClock::DeltaTime() is the step time here.
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  // When the object is destroyed, if Awake ran.
  virtual void OnDestroy() {}
  // A new touching pair with another solid object, after the physics step.
  virtual void OnContactBegin(const Contact& contact) { (void)contact; }
  // Another object entered this object's trigger volume, or this object entered another's.
  virtual void OnTriggerEnter(GameObject& other) { (void)other; }
  // The player tapped this object.
  virtual void OnTap() {}
  // The application went to the background.
  virtual void OnFocusLost() {}
  // The application is quitting; runs before anything is torn down.
  virtual void OnQuit() {}

  GameObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  World& GetWorld() const;
  Log& GetLog() const;
  GameClock& GetClock() const;
  Random& GetRandom() const;
  const TypeInfo& Type() const { return *type_; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started_; }

  // Another component on the same object, or null.
  template <class T>
  T* GetComponent() const;

  // Calls the operation registered under `method` after `delay` scaled seconds. Calls belong to
  // this component and are dropped when its object is destroyed, not when it is deactivated.
  void Invoke(std::string_view method, double delay);
  void InvokeRepeating(std::string_view method, double delay, double period);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Starts the routine registered under `name`; it runs at once up to its first wait.
  void StartRoutine(std::string_view name);
  // Starts a routine made by calling a coroutine member with its arguments, stoppable by `name`.
  void StartRoutine(std::string_view name, Routine routine);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

 private:
  friend class World;
  friend class ObjectBuilder;

  // The operation registered under `method`, or null with an error in the log.
  const struct MethodInfo* FindOperation(std::string_view method) const;

  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool running_ = false;  // OnEnable has run without a matching OnDisable
  bool started_ = false;
  int updateSlot_ = -1;
  int fixedUpdateSlot_ = -1;
};

}  // namespace ravelmoor
