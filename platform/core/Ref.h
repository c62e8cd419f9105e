#pragma once

#include <cassert>
#include <cstdint>

namespace ravelmoor {

// Shared between an engine object and every Ref to it, so that a Ref can tell that its object
// is gone even after the engine that owned it has been torn down (singleton slots are static).
struct Lifetime {
  std::uint32_t references = 1;
  bool alive = true;
};

// Base of everything that can be destroyed and referred to: game objects and components.
class EngineObject {
 public:
  EngineObject() : lifetime_(new Lifetime) {}
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject();

  Lifetime* GetLifetime() const { return lifetime_; }

 private:
  Lifetime* lifetime_;
};

// A weak reference: empty once its object has been destroyed. Main thread only.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(EngineObject* object) { Attach(object); }
  RefBase(const RefBase& other) { Attach(other.Target(), other.lifetime_); }
  RefBase& operator=(const RefBase& other) {
    if (this != &other) {
      Release();
      Attach(other.Target(), other.lifetime_);
    }
    return *this;
  }
  ~RefBase() { Release(); }

  EngineObject* Target() const { return lifetime_ && lifetime_->alive ? object_ : nullptr; }
  void Reset(EngineObject* object = nullptr) {
    Release();
    Attach(object);
  }
  bool IsSet() const { return Target() != nullptr; }

 private:
  void Attach(EngineObject* object) { Attach(object, object ? object->GetLifetime() : nullptr); }
  void Attach(EngineObject* object, Lifetime* lifetime) {
    if (!object || !lifetime || !lifetime->alive) return;
    object_ = object;
    lifetime_ = lifetime;
    ++lifetime_->references;
  }
  void Release();

  EngineObject* object_ = nullptr;
  Lifetime* lifetime_ = nullptr;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(T* object) : RefBase(object) {}  // NOLINT(google-explicit-constructor): a Ref is a pointer that knows

  T* Get() const { return static_cast<T*>(Target()); }
  T* operator->() const {
    T* object = Get();
    assert(object && "dereferencing a Ref whose object is gone");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return IsSet(); }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
};

}  // namespace ravelmoor
